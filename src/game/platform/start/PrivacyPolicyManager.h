#pragma once
#include <string>

#include "engine/core/Context.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/SaveKey.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace game {

class StartGameButtonPulse;

namespace LMSDK {

// The consent tick box area, the two policy panels and the warning popup of the start screen, as
// the interface sees them: which is shown when, the built-in policy texts for panels left empty,
// and everything hidden while the game loads. It never records consent (the start screen's
// GameStartAgreement does). Kept across scene loads; a second copy removes itself.
class PrivacyPolicyManager : public engine::Component {
public:
    static PrivacyPolicyManager* Instance() { return instance_; }

    engine::Ref<engine::ui::Toggle> privacyToggle;
    engine::Ref<engine::ui::Button> privacyClickButton;
    engine::Ref<engine::ui::Button> termsClickButton;
    engine::Ref<engine::GameObject> privacyPolicyPanel;
    engine::Ref<engine::ui::Text> privacyPolicyText;
    engine::Ref<engine::ui::Button> closePrivacyButton;
    engine::Ref<engine::GameObject> termsOfServicePanel;
    engine::Ref<engine::ui::Text> termsOfServiceText;
    engine::Ref<engine::ui::Button> closeTermsButton;
    engine::Ref<engine::GameObject> warningPopup;
    engine::Ref<engine::ui::Text> warningText;  // not used by code
    engine::Ref<engine::ui::Button> disagreeButton;
    engine::Ref<engine::ui::Button> agreeButton;
    engine::Ref<engine::GameObject> privacyToggleArea;
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<StartGameButtonPulse> startGameButtonPulse;  // not used by code
    // The built-in texts of the two panels: the text table's policy texts in the current language.
    std::string privacyPolicyContent;
    std::string termsOfServiceContent;

    static constexpr std::string_view PRIVACY_ACCEPTED_KEY = SaveKey::PrivacyPolicyAccepted;
    static constexpr const char* kPrivacyContentKey = "PRIVACY_POLICY_CONTENT";
    static constexpr const char* kTermsContentKey = "TERMS_OF_SERVICE_CONTENT";

    PrivacyPolicyManager();
    ~PrivacyPolicyManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowWarning();
    void HideAllPrivacyUI();
    void RestorePrivacyUI();
    // Reads the consent key afresh.
    bool IsPrivacyAccepted() const;

private:
    void OnDisagree();
    void OnAgree();
    void ShowPanel(engine::GameObject* shown, engine::GameObject* other);
    void ClosePanel(engine::GameObject* panel);

    static constexpr engine::ContextPointer<PrivacyPolicyManager> instance_{};
    bool isPrivacyAccepted = false;
};

}  // namespace LMSDK
}  // namespace game
