#pragma once
#include "game/ui/BaseView.h"

namespace game {

// The factory: permanent upgrades and unlock sets bought with gold.
class FactoryView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
};

}  // namespace game
