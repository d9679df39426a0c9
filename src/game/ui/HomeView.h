#pragma once
#include "game/ui/BaseView.h"

namespace game {

// The home panel: world, best wave, the battle button and the idle reward.
class HomeView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    // Loads the idle timer.
    void InitView() override;
    void SetLangText() override {}
    // Shown at once, without a fade.
    void ShowView() override;
    using BaseView::ShowView;
    // Saves the idle-reward seconds.
    void SaveTimer();

private:
    float currentClaimTimer = 0.f;  // idle seconds accumulated
};

}  // namespace game
