/*
 * Switches the start screen's policy panels, warning popup and tick box area so that they do not
 * cover each other. Awake registers a single instance that survives scene loads, and Start binds
 * the buttons and puts the panels in their hidden state. The button handlers then swap panels and
 * tick area, while Update keeps the tick area hidden during loading. Stored consent is read here
 * but not written.
 */
#include "game/platform/start/PrivacyPolicyManager.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/text/LocalizationManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace game::LMSDK {

namespace {

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

// A key absent from the table gives an empty string, which Start takes as nothing to fill in.
std::string BuiltInText(const char* key) {
    return engine::LocalizationManager::HasKey(key) ? engine::LocalizationManager::GetText(key) : std::string();
}

}  // namespace

// The texts are looked up once at construction, so a later language change does not alter these
// copies.
PrivacyPolicyManager::PrivacyPolicyManager()
    : privacyPolicyContent(BuiltInText(kPrivacyContentKey)), termsOfServiceContent(BuiltInText(kTermsContentKey)) {}

PrivacyPolicyManager::~PrivacyPolicyManager() {
    // A second copy being destroyed must not unregister the one that is in use.
    if (instance_ == this) instance_ = nullptr;
}

void PrivacyPolicyManager::Awake() {
    // The second copy leaves before DontDestroyOnLoad and takes its whole game object with it,
    // including other components on that object.
    if (instance_ && instance_ != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance_ = this;
    engine::DontDestroyOnLoad(gameObject());
    isPrivacyAccepted = IsPrivacyAccepted();
    if (isPrivacyAccepted) {
        engine::Debug::Log("[PrivacyPolicyManager] 检测到历史同意记录，跳过隐私弹窗");
        SetActive(privacyToggleArea.get(), false);
    }
}

void PrivacyPolicyManager::Start() {
    // If Start still runs on a rejected copy, it must not bind listeners or hide panels.
    if (instance_ != this) return;
    if (privacyToggle) {
        privacyToggle->SetIsOnWithoutNotify(isPrivacyAccepted);
        SetActive(privacyToggleArea.get(), true);
    }
    if (closePrivacyButton)
        closePrivacyButton->onClick.AddListener([this] { ClosePanel(privacyPolicyPanel.get()); });
    if (privacyClickButton)
        privacyClickButton->onClick.AddListener(
            [this] { ShowPanel(privacyPolicyPanel.get(), termsOfServicePanel.get()); });
    if (termsClickButton)
        termsClickButton->onClick.AddListener(
            [this] { ShowPanel(termsOfServicePanel.get(), privacyPolicyPanel.get()); });
    if (closeTermsButton) closeTermsButton->onClick.AddListener([this] { ClosePanel(termsOfServicePanel.get()); });
    if (disagreeButton) disagreeButton->onClick.AddListener(this, &PrivacyPolicyManager::OnDisagree);
    if (agreeButton) agreeButton->onClick.AddListener(this, &PrivacyPolicyManager::OnAgree);
    SetActive(privacyPolicyPanel.get(), false);
    SetActive(termsOfServicePanel.get(), false);
    SetActive(warningPopup.get(), false);
    // Text already placed in the scene wins; the built-in policy is used only when the field is
    // empty and a text was found.
    if (privacyPolicyText && privacyPolicyText->text.empty() && !privacyPolicyContent.empty())
        privacyPolicyText->text = privacyPolicyContent;
    if (termsOfServiceText && termsOfServiceText->text.empty() && !termsOfServiceContent.empty())
        termsOfServiceText->text = termsOfServiceContent;
}

void PrivacyPolicyManager::Update() {
    // Checked each frame because ClosePanel, OnDisagree and RestorePrivacyUI can show the area
    // again while loading is visible. Nothing here brings it back when loading ends.
    if (loadingPanel && privacyToggleArea && loadingPanel->activeInHierarchy() && privacyToggleArea->activeInHierarchy())
        privacyToggleArea->SetActive(false);
}

// With the privacy panel open, a click on the terms button shows the terms, hides the privacy
// panel and keeps the tick area hidden.
void PrivacyPolicyManager::ShowPanel(engine::GameObject* shown, engine::GameObject* other) {
    SetActive(shown, true);
    SetActive(other, false);
    SetActive(privacyToggleArea.get(), false);
}

void PrivacyPolicyManager::ClosePanel(engine::GameObject* panel) {
    SetActive(panel, false);
    SetActive(privacyToggleArea.get(), true);
}

void PrivacyPolicyManager::OnDisagree() {
    engine::Debug::Log(
        "[PrivacyPolicyManager] User disagreed with privacy policy → 关闭弹窗，显示勾选区域（不移除退出接口，留待将来集成）");
    SetActive(warningPopup.get(), false);
    SetActive(privacyPolicyPanel.get(), false);
    SetActive(termsOfServicePanel.get(), false);
    SetActive(privacyToggleArea.get(), true);
}

// Only dismisses the popup: nothing is stored and the toggle stays as it was, since consent is
// given through the start screen.
void PrivacyPolicyManager::OnAgree() {
    SetActive(warningPopup.get(), false);
    engine::Debug::Log("[PrivacyPolicyManager] 请通过启动页确认隐私协议");
}

void PrivacyPolicyManager::ShowWarning() {
    engine::Debug::LogWarning("Privacy Policy not accepted! Please accept the Privacy Policy first.");
    SetActive(warningPopup.get(), true);
    SetActive(privacyToggleArea.get(), false);
}

void PrivacyPolicyManager::HideAllPrivacyUI() {
    SetActive(privacyToggleArea.get(), false);
    SetActive(privacyPolicyPanel.get(), false);
    SetActive(termsOfServicePanel.get(), false);
    SetActive(warningPopup.get(), false);
}

// The warning popup is left alone, so after HideAllPrivacyUI it stays hidden.
void PrivacyPolicyManager::RestorePrivacyUI() {
    SetActive(privacyToggleArea.get(), true);
    SetActive(privacyPolicyPanel.get(), false);
    SetActive(termsOfServicePanel.get(), false);
}

// A key that was never saved reads as 0, meaning not accepted.
bool PrivacyPolicyManager::IsPrivacyAccepted() const {
    return engine::PlayerPrefs::GetInt(PRIVACY_ACCEPTED_KEY, 0) == 1;
}

}  // namespace game::LMSDK
