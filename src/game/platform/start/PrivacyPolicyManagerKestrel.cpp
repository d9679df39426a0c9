/*
 * Wires a start screen's consent controls by object name and shows or hides its panels. Start
 * first fills the references left empty, then binds the buttons that were found, so a missing
 * object simply leaves its control without a listener. PeloraJointSdk::Enabled() decides how far
 * this goes: when on, only the panel buttons are bound and the panels and popup start hidden. When
 * off, this class also stores consent and loads the game itself.
 */
#include "game/platform/start/PrivacyPolicyManagerKestrel.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"

namespace game::Kestrel::UI {

namespace {

// A reference set beforehand is kept. An object found by name but lacking the component gives
// whatever GetComponent returns for it, so users of the field still check it for null.
template <class T>
void FillByName(engine::Ref<T>& field, engine::GameObject* found) {
    if (!field && found) field = found->GetComponent<T>();
}

// Overload resolution prefers this non-template version for GameObject references, which store the
// found object itself instead of one of its components.
void FillByName(engine::Ref<engine::GameObject>& field, engine::GameObject* found) {
    if (!field && found) field = found;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// Roots are tried in scene order, each one before its descendants, and the first match wins. Two
// objects sharing a name therefore resolve to the one under the earlier root.
engine::GameObject* PrivacyPolicyManager::FindInScene(std::string_view name) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (engine::GameObject* root : scene->GetRootGameObjects()) {
        // An object on its way out would leave the field pointing at something about to vanish.
        if (root->IsDestroying()) continue;
        if (root->name == name) return root;
        if (engine::Transform* t = root->transform()->FindDeep(name)) return t->gameObject();
    }
    return nullptr;
}

// Limits the search to one panel, because both panels use the name CloseButton and a scene-wide
// search would return the same button for both. A null panel gives null.
engine::GameObject* PrivacyPolicyManager::FindIn(engine::GameObject* panel, std::string_view name) {
    engine::Transform* t = panel ? panel->transform()->FindDeep(name) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void PrivacyPolicyManager::Start() {
    // Must come before BindEvents, which skips references that are still empty.
    AutoFindReferences();
    BindEvents();
    if (PeloraJointSdk::Enabled()) {
        HidePrivacyPanel();
        HideTermsPanel();
        HideWarningPopup();
    }
}

void PrivacyPolicyManager::AutoFindReferences() {
    FillByName(m_PrivacyToggle, FindInScene("PrivacyToggle"));
    FillByName(m_TermsButton, FindInScene("TermsButton"));
    FillByName(m_PrivacyButton, FindInScene("PrivacyButton"));
    FillByName(m_WarningPopup, FindInScene("WarningPopup"));
    FillByName(m_AgreeButton, FindInScene("AgreeButton"));
    FillByName(m_DisagreeButton, FindInScene("DisagreeButton"));
    FillByName(m_TermsPanel, FindInScene("TermsOfServicePanel"));
    // Needs m_TermsPanel from the step before; the privacy close button below depends on its panel
    // in the same way.
    FillByName(m_TermsCloseButton, FindIn(m_TermsPanel.get(), "CloseButton"));
    FillByName(m_PrivacyPanel, FindInScene("PrivacyPolicyPanel"));
    FillByName(m_PrivacyCloseButton, FindIn(m_PrivacyPanel.get(), "CloseButton"));
    FillByName(m_EnterButton, FindInScene("KSbtn"));
}

void PrivacyPolicyManager::BindEvents() {
    if (m_TermsButton) m_TermsButton->onClick.AddListener(this, &PrivacyPolicyManager::ShowTermsPanel);
    if (m_PrivacyButton) m_PrivacyButton->onClick.AddListener(this, &PrivacyPolicyManager::ShowPrivacyPanel);
    if (m_TermsCloseButton) m_TermsCloseButton->onClick.AddListener(this, &PrivacyPolicyManager::HideTermsPanel);
    if (m_PrivacyCloseButton) m_PrivacyCloseButton->onClick.AddListener(this, &PrivacyPolicyManager::HidePrivacyPanel);
    // With the game-center bridge on, consent and the way into the game are the start screen's.
    if (PeloraJointSdk::Enabled()) return;
    if (m_AgreeButton) m_AgreeButton->onClick.AddListener(this, &PrivacyPolicyManager::OnAgreeClicked);
    if (m_DisagreeButton) m_DisagreeButton->onClick.AddListener(this, &PrivacyPolicyManager::OnDisagreeClicked);
    if (m_EnterButton) m_EnterButton->onClick.AddListener(this, &PrivacyPolicyManager::OnEnterGameClick);
}

void PrivacyPolicyManager::ShowWarningPopup() { SetActive(m_WarningPopup.get(), true); }
void PrivacyPolicyManager::HideWarningPopup() { SetActive(m_WarningPopup.get(), false); }
void PrivacyPolicyManager::ShowTermsPanel() { SetActive(m_TermsPanel.get(), true); }
void PrivacyPolicyManager::HideTermsPanel() { SetActive(m_TermsPanel.get(), false); }
void PrivacyPolicyManager::ShowPrivacyPanel() { SetActive(m_PrivacyPanel.get(), true); }
void PrivacyPolicyManager::HidePrivacyPanel() { SetActive(m_PrivacyPanel.get(), false); }

// The controller's own consent flow, used only with the game-center bridge off.
void PrivacyPolicyManager::OnAgreeClicked() {
    // Saved at once, so the choice is on disk before the player goes on to enter the game.
    engine::PlayerPrefs::SetInt(AGREED_PREF_KEY, 1);
    engine::PlayerPrefs::Save();
    if (m_PrivacyToggle) m_PrivacyToggle->SetIsOn(true);
    HideWarningPopup();
}

// Stores nothing and does not withdraw a consent saved earlier.
void PrivacyPolicyManager::OnDisagreeClicked() { HideWarningPopup(); }

void PrivacyPolicyManager::OnEnterGameClick() {
    // Asked again at click time, so a listener bound while the bridge was off does nothing once it
    // is on.
    if (PeloraJointSdk::Enabled()) return;
    // Both the saved key and the ticked box are required: a saved 1 with the box unticked still
    // opens the popup. Without a toggle the result is false, so the game cannot be entered from
    // here.
    const bool agreed = engine::PlayerPrefs::GetInt(AGREED_PREF_KEY, 0) == 1 && m_PrivacyToggle && m_PrivacyToggle->isOn();
    if (!agreed) {
        ShowWarningPopup();
        return;
    }
    engine::SceneManager::LoadScene("Game");
}

}  // namespace game::Kestrel::UI
