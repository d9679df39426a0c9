#pragma once
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/SaveKey.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace game::Kestrel::UI {

// The older consent controller of the start screen. It finds its widgets by name when they are
// not set. While the game-center bridge is switched on (PeloraJointSdk::Enabled, always) it only
// opens and closes the two policy panels and hides them at start; consent and entering the game
// belong to GameStartAgreement then, and its own key "PrivacyPolicy_Agreed_v1" is not consulted.
class PrivacyPolicyManager : public engine::Component {
public:
    static constexpr std::string_view AGREED_PREF_KEY = SaveKey::PrivacyPolicyAgreed;

    void Start() override;

    virtual void ShowWarningPopup();
    virtual void HideWarningPopup();
    virtual void ShowTermsPanel();
    virtual void HideTermsPanel();
    virtual void ShowPrivacyPanel();
    virtual void HidePrivacyPanel();

protected:
    engine::Ref<engine::ui::Toggle> m_PrivacyToggle;
    engine::Ref<engine::ui::Button> m_TermsButton;
    engine::Ref<engine::ui::Button> m_PrivacyButton;
    engine::Ref<engine::GameObject> m_WarningPopup;
    engine::Ref<engine::ui::Button> m_AgreeButton;
    engine::Ref<engine::ui::Button> m_DisagreeButton;
    engine::Ref<engine::GameObject> m_TermsPanel;
    engine::Ref<engine::ui::Button> m_TermsCloseButton;
    engine::Ref<engine::GameObject> m_PrivacyPanel;
    engine::Ref<engine::ui::Button> m_PrivacyCloseButton;
    engine::Ref<engine::ui::Button> m_EnterButton;

    virtual void AutoFindReferences();
    virtual void BindEvents();
    virtual void OnAgreeClicked();
    virtual void OnDisagreeClicked();
    virtual void OnEnterGameClick();

private:
    // The first object of that name in the active scene: its root objects in order, each one's
    // own name before its descendants, depth first.
    static engine::GameObject* FindInScene(std::string_view name);
    static engine::GameObject* FindIn(engine::GameObject* panel, std::string_view name);
};

}  // namespace game::Kestrel::UI
