#pragma once
#include "engine/scene/Component.h"

namespace game {

// The in-battle upgrade board inside the battle screen, with its four tabs.
class MainBoard : public engine::Component {
public:
    // Rebuilds the board for a new battle. The rows and tabs come with the upgrade board.
    void IniteView() {}
    // The turret's summary bar.
    void UpdateTextInBar() {}
    // Every built row shows its record again, names looked up anew.
    void SetLangUpgradeText() {}
};

}  // namespace game
