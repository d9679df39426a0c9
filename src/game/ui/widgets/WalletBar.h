#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Transform;
namespace ui {
class Text;
}
}  // namespace engine

namespace game::widgets {

// The wallet's counters across the top of a screen: banked coin, gold, gems and crystals. They
// follow the game manager's amounts on every frame and are rewritten only when one changes.
class WalletBar : public engine::Component {
public:
    engine::Ref<engine::ui::Text> goldBarTxt;
    engine::Ref<engine::ui::Text> goldTxt;
    engine::Ref<engine::ui::Text> gemTxt;
    engine::Ref<engine::ui::Text> crystalTxt;

    void Update() override;

private:
    std::int64_t shown_[4] = {-1, -1, -1, -1};
};

// The counters on a shade along the top edge of `parent`, a full-screen panel.
WalletBar* BuildWalletBar(engine::Transform* parent);

}  // namespace game::widgets
