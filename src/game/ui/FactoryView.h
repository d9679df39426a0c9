#pragma once
#include "game/ui/PlaceholderView.h"

namespace game {

// The factory: permanent upgrades and unlock sets bought with gold.
class FactoryView : public PlaceholderView {
public:
    // The rows and the summary bar come with the factory.
    void SetLangUpgradeText() {}
    void UpdateTextInBar() {}
};

}  // namespace game
