/*
 * Runs the start button from its idle pulse to the change of scene. A click goes only to
 * GameStartAgreement; loading begins separately, through BeginAfterLogin, which tests its
 * conditions, clears the screen and starts the LoadGameScene coroutine. The isLoading flag stays
 * set until that coroutine ends, so a second load cannot start meanwhile.
 */
#include "game/platform/start/StartGameButtonPulse.h"

#include "engine/core/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/platform/start/GameStartAgreement.h"
#include "game/platform/ads/PeloraAds.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"
#include "game/platform/start/PrivacyPolicyManager.h"

namespace game {

void StartGameButtonPulse::Start() {
    originalScale = transform()->localScale();
    // Endless, so BeginAfterLogin and OnDestroy have to kill it. With the defaults a full cycle
    // takes 1.6 seconds: 0.8 up to 1.1 and 0.8 back.
    scaleAnimation = engine::Tweens::Scale(transform(), maxScale, duration)
                         .SetEase(engine::Ease::InOutSine)
                         .SetLoops(-1, engine::LoopType::Yoyo);
    if (loadingPanel) loadingPanel->SetActive(false);
}

void StartGameButtonPulse::OnDestroy() { scaleAnimation.Kill(); }

void StartGameButtonPulse::OnStartGameClick() {
    if (auto* agreement = engine::FindObjectOfType<GameStartAgreement>()) agreement->CheckAgreementAndStart();
}

bool StartGameButtonPulse::BeginAfterLogin() {
    if (isLoading || !PeloraAds::PrivacyAccepted() || !PeloraJointSdk::IsLoggedIn()) return false;
    scaleAnimation.Kill();
    if (loadingPanel) loadingPanel->SetActive(true);
    if (auto* privacy = LMSDK::PrivacyPolicyManager::Instance()) privacy->HideAllPrivacyUI();
    if (progressFill) progressFill->fillAmount = 0.f;
    isLoading = true;
    StartCoroutine(LoadGameScene());
    return true;
}

float StartGameButtonPulse::fill() const { return progressFill ? progressFill->fillAmount : 0.f; }

// The bar shows time, not the load's own progress: a fast load still waits the full display.
engine::Routine StartGameButtonPulse::LoadGameScene() {
    load_ = engine::SceneManager::LoadSceneAsync("Game");
    // Keeps the loaded scene from taking over before the bar is full.
    load_->allowSceneActivation = false;
    float elapsed = 0.f;
    while (elapsed < kDisplayDuration) {
        elapsed += engine::Time::unscaledDeltaTime();
        // 2.5 seconds give 0.25. The last step may overshoot 1, hence the exact 1 set after the
        // loop.
        if (progressFill) progressFill->fillAmount = elapsed / kDisplayDuration;
        co_await engine::NextFrame{};
    }
    if (progressFill) progressFill->fillAmount = 1.f;
    // Leaves the full bar one frame on screen.
    co_await engine::NextFrame{};
    load_->allowSceneActivation = true;
    isLoading = false;
}

}  // namespace game
