#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// The sprite that marks a drop for a moment; it is not collected, it only shows where coin fell.
class GiftItem : public engine::Component {
public:
    enum class TYPE : std::int32_t {
        COIN = 0,
        GOLD = 1,
    };

    TYPE type = TYPE::COIN;  // set by the spawner before InitItem

private:
    engine::Ref<engine::SpriteRenderer> itemSpr;

public:
    std::vector<std::string> spriteList;  // sprite names by kind: 0 COIN, 1 GOLD

    // Seconds of game time the gift stays before it goes back to the pool.
    static constexpr float kShowTime = 0.5f;

    void InitItem();
    engine::Routine RemoveObj();
};

}  // namespace game
