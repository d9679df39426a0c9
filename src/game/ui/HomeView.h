#pragma once
#include <cstdint>

#include "engine/scene/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ui/BaseView.h"

namespace engine {
class Transform;
}

namespace game {

namespace widgets {
class Pulse;
}

// The home panel: the world and the best wave, the battle button, and the idle reward, a bar
// that fills over 30 minutes of running time (scaled, at home and in battle alike) and pays up
// to 500 gold and 5 gems.
class HomeView : public BaseView {
public:
    engine::Ref<engine::ui::Text> battleTxt;
    engine::Ref<engine::ui::Text> homeWorldTxt;
    engine::Ref<engine::ui::Text> bestWaveTxt;
    engine::Ref<engine::ui::Text> unLockTxt;
    engine::Ref<engine::ui::Text> rwTimerTxt;  // time left until the bar is full, or the full text
    engine::Ref<engine::ui::Text> claimTxt;
    engine::Ref<engine::ui::Text> goldTxt;     // what a claim pays now
    engine::Ref<engine::ui::Text> gemsTxt;
    engine::Ref<engine::ui::Slider> timerSlider;
    engine::Ref<widgets::Pulse> claimPulse;  // the claim button breathes while the bar is full

    void Start() override {}
    // The idle bar fills every frame, whether home can be seen or not.
    void Update() override;
    // Loads the idle seconds.
    void InitView() override;
    void SetLangText() override;
    // Shown at once, without a fade.
    void ShowView() override;
    using BaseView::ShowView;

    // The battle button: home gives way to the battle screen and a battle starts.
    void GoBattle();
    // Pays what the idle bar holds now and empties it.
    void ClaimRW();
    // Saves the idle seconds under "ClaimTimer".
    void SaveTimer();
    // Whether InitView has read the saved idle seconds: before that, a save point saves none.
    bool IdleTimerLoaded() const { return idleTimerLoaded_; }
    void ShowTWUpView();

    float CurrentClaimTimer() const { return currentClaimTimer; }
    std::int32_t CurrentGoldClaim() const { return currentGoldClaim; }
    std::int32_t CurrentGemsClaim() const { return currentGemsClaim; }
    bool IsFull() const { return isFull; }

private:
    // The saved idle seconds, within 0 to CLAIM_TIMER.
    static float LoadClaimTimer();
    // The amounts of the bar as it stands, on the bar and its labels.
    void ShowClaim();
    void ShowCountdown();
    void SetFull(bool full);

    bool isFull = false;
    bool idleTimerLoaded_ = false;
    std::int32_t currentGoldClaim = 0;
    std::int32_t currentGemsClaim = 0;
    float currentClaimTimer = 0.f;  // idle seconds accumulated, 0 to CLAIM_TIMER

    // What the labels show, so that a frame rewrites them only when it changes them.
    std::int32_t shownGold_ = -1;
    std::int32_t shownGems_ = -1;
    std::int32_t shownSecondsLeft_ = -1;
};

// The home panel's widgets on its full-screen panel.
void BuildHomeView(HomeView& view, engine::Transform& panel);

}  // namespace game
