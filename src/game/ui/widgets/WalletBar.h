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

// The wallet's counters across the top of a screen: banked coin, gold, gems and crystals, as the
// battle screen's counters show them: written from the game manager's amounts when the scene
// starts and whenever a currency changes (the scene builder connects Refresh to both).
class WalletBar : public engine::Component {
public:
    engine::Ref<engine::ui::Text> goldBarTxt;
    engine::Ref<engine::ui::Text> goldTxt;
    engine::Ref<engine::ui::Text> gemTxt;
    engine::Ref<engine::ui::Text> crystalTxt;

    // Each counter moves to its amount when that is not what it shows.
    void Refresh();
};

// The counters on a shade along the top edge of `parent`, a full-screen panel.
WalletBar* BuildWalletBar(engine::Transform* parent);

}  // namespace game::widgets
