#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/text/WorldText.h"

namespace game {

// A number or label that rises over a drop or a hit, waits, shrinks away and goes back to the
// object pool.
class FloatingText : public engine::Component {
public:
    enum class TYPE : std::int32_t {
        COIN = 0,
        GOLD = 1,
        CRIT = 2,
    };

    // Colours by type: COIN takes element 1, GOLD element 0, CRIT element 2.
    std::vector<engine::Color> colorArr;
    engine::Ref<WorldText> contentText;

    void InitText(std::string mValue, TYPE currentType);

    // How far and how fast it rises, how long it stays, how fast it shrinks (seconds of game time).
    static constexpr float kRise = 0.25f;
    static constexpr float kRiseTime = 0.25f;
    static constexpr float kHold = 0.35f;
    static constexpr float kShrinkTime = 0.25f;

private:
    void Shrink();
};

}  // namespace game
