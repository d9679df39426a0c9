/*
 * Runs the start screen from consent through sign-in to loading the game scene. Agreeing in the
 * policy panel or the warning popup stores consent, ticks the box and starts the two SDKs. A start
 * request then needs both the stored consent and the ticked box before it signs in. The sign-in
 * callback writes into a shared report that Update polls, so scene changes happen in Update and
 * not in the callback. loggingIn and entering keep repeated presses from starting a second
 * attempt.
 */
#include "game/platform/start/GameStartAgreement.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/platform/ads/PeloraAds.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"
#include "game/platform/start/StartGameButtonPulse.h"

namespace game {

namespace {

using engine::Debug;

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// Consent and sign-in keys are saved to disk at once: a crash must not forget them.
void StoreAndSave(std::string_view key) {
    engine::PlayerPrefs::SetInt(key, 1);
    engine::PlayerPrefs::Save();
}

}  // namespace

GameStartAgreement::GameStartAgreement() : login_(std::make_shared<PeloraJointSdk::LoginReport>()) {}

bool GameStartAgreement::HasAgreed() const { return engine::PlayerPrefs::GetInt(ConsentKey, 0) == 1; }

void GameStartAgreement::Start() {
    // Set silently, so restoring the stored choice does not run the toggle's own listeners.
    if (PrivacyToggle) PrivacyToggle->SetIsOnWithoutNotify(HasAgreed());
    SetActive(TermsOfServicePanel.get(), false);
    SetActive(WarningPopup.get(), false);
    SetActive(PrivacyPolicyPanel.get(), false);

    if (PrivacyButton) PrivacyButton->onClick.AddListener([this] { SetActive(PrivacyPolicyPanel.get(), true); });
    if (ClosePrivacyBtn) ClosePrivacyBtn->onClick.AddListener(this, &GameStartAgreement::ClosePrivacyPanel);
    if (TermsButton) TermsButton->onClick.AddListener([this] { SetActive(TermsOfServicePanel.get(), true); });
    if (CloseTermsBtn) CloseTermsBtn->onClick.AddListener([this] { SetActive(TermsOfServicePanel.get(), false); });
    if (WarningAgreeBtn) WarningAgreeBtn->onClick.AddListener(this, &GameStartAgreement::OnWarningAgree);
    if (WarningDisagreeBtn) WarningDisagreeBtn->onClick.AddListener(this, &GameStartAgreement::OnWarningDisagree);

    FindPrivacyAgreeButton();
    if (PrivacyAgreeButton) {
        // Removing first keeps this handler bound once, even if it was already on the button.
        PrivacyAgreeButton->onClick.RemoveListener(this, &GameStartAgreement::OnPrivacyPanelAgree);
        PrivacyAgreeButton->onClick.AddListener(this, &GameStartAgreement::OnPrivacyPanelAgree);
    } else {
        Debug::LogWarning("[Privacy] 未找到 TYButton，隐私正文面板缺少同意入口");
    }

    if (HasAgreed()) {
        PeloraJointSdk::AfterConsent();
        PeloraAds::EnsureInitialized();
        return;
    }
    // A player without consent who has signed in before is not shown the full policy here; the
    // warning popup meets them at the start button instead.
    if (engine::PlayerPrefs::GetInt(FIRST_LOGIN_SUCCEEDED_KEY, 0) == 0) {
        if (PrivacyPolicyPanel) PrivacyPolicyPanel->SetActive(true);
        else Debug::LogError("[Privacy] 缺少隐私政策全文面板，禁止进入游戏");
    }
}

void GameStartAgreement::FindPrivacyAgreeButton() {
    if (PrivacyAgreeButton || !PrivacyPolicyPanel) return;
    engine::Transform* panel = PrivacyPolicyPanel->transform();
    engine::Transform* found = panel->Find("ContentPanel/TYButton");
    // The exact path is tried first, since a deep search by name could land on another object
    // called the same.
    if (!found) found = panel->FindDeep("TYButton");
    if (found) PrivacyAgreeButton = found->gameObject()->GetComponent<engine::ui::Button>();
}

void GameStartAgreement::Update() {
    PeloraJointSdk::ProcessExitResult();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) PeloraJointSdk::Exit();
    // The pending flag is the gate: the result is read only after the acquire load sees it set.
    // Clearing it makes each answer count once and readies the same report for the next attempt.
    if (login_->pending.load(std::memory_order_acquire)) {
        const bool success = login_->result.load(std::memory_order_acquire);
        login_->pending.store(false, std::memory_order_relaxed);
        // Cleared on success and failure alike; otherwise BeginLogin would refuse every later
        // press.
        loggingIn = false;
        if (success) {
            EnterGame();
        } else {
            Debug::LogWarning("[PelJoint] 登录失败或取消，请主动点击开始游戏重试");
            if (onSignInFailed) onSignInFailed();
        }
    }
}

void GameStartAgreement::RecordConsent() {
    // Consent is stored before the toggle changes, because SetIsOn notifies listeners and
    // HasAgreed must already be true for them.
    StoreAndSave(ConsentKey);
    if (PrivacyToggle) PrivacyToggle->SetIsOn(true);
}

void GameStartAgreement::OnPrivacyPanelAgree() {
    // Consent is not recorded when there is no policy panel the player could have read.
    if (!PrivacyPolicyPanel) {
        Debug::LogError("[Privacy] 缺少隐私政策正文面板，拒绝记录同意");
        return;
    }
    RecordConsent();
    SetActive(WarningPopup.get(), false);
    SetActive(TermsOfServicePanel.get(), false);
    PrivacyPolicyPanel->SetActive(false);
    PeloraJointSdk::AfterConsent();
    PeloraAds::EnsureInitialized();
    Debug::Log("[Privacy] TYButton 已同意隐私政策，正文面板已关闭；请点击开始游戏继续。");
}

void GameStartAgreement::OnWarningAgree() {
    // The popup must be visible at this moment, so a call from elsewhere cannot record consent
    // behind a hidden popup.
    if (!WarningPopup || !WarningPopup->activeInHierarchy() || !PrivacyPolicyPanel) {
        Debug::LogError("[Privacy] 未显示同意弹窗或缺少政策正文，拒绝记录同意");
        return;
    }
    RecordConsent();
    WarningPopup->SetActive(false);
    PrivacyPolicyPanel->SetActive(false);
    PeloraJointSdk::AfterConsent();
    PeloraAds::EnsureInitialized();
}

void GameStartAgreement::OnWarningDisagree() { SetActive(WarningPopup.get(), false); }

void GameStartAgreement::ClosePrivacyPanel() {
    SetActive(PrivacyPolicyPanel.get(), false);
    // Closing the policy without having agreed leads to the popup, so the player still gets a
    // choice to agree or disagree.
    if (!HasAgreed() && WarningPopup) WarningPopup->SetActive(true);
}

void GameStartAgreement::CheckAgreementAndStart() {
    // Stored consent alone is not enough: with the key at 1 but the box unticked, the popup opens,
    // and agreeing there ticks the box again. A missing toggle counts as unticked.
    if (HasAgreed() && PrivacyToggle && PrivacyToggle->isOn()) {
        BeginLogin();
        return;
    }
    if (WarningPopup) WarningPopup->SetActive(true);
    else Debug::LogError("[Privacy] 缺少同意弹窗，不能启动 SDK 或进入游戏");
}

void GameStartAgreement::BeginLogin() {
    if (loggingIn || entering || !HasAgreed()) return;
    // Set before Login, so a press made while the answer is outstanding returns at the guard
    // above.
    loggingIn = true;
    // The callback may run on the SDK's thread: it only hands the result over.
    PeloraJointSdk::Login(PeloraJointSdk::ReportTo(login_));
}

void GameStartAgreement::EnterGame() {
    if (entering) return;
    entering = true;
    StoreAndSave(FIRST_LOGIN_SUCCEEDED_KEY);
    auto* pulse = StartGameButton ? StartGameButton->GetComponent<StartGameButtonPulse>() : nullptr;
    // Without the pulse component there is nothing to run the loading, so the scene is loaded
    // directly.
    if (!pulse) {
        engine::SceneManager::LoadScene(kGameScene);
        return;
    }
    if (!pulse->BeginAfterLogin()) {
        // Signed in, but the loading would not start (consent or the sign-in vanished meanwhile):
        // say so and let the player press start again instead of locking the screen.
        entering = false;
        Debug::LogError("[Privacy] 登录成功但无法开始加载游戏（未同意隐私政策或登录已失效），请重新点击开始游戏");
    }
}

}  // namespace game
