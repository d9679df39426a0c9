#pragma once
#include <functional>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/core/SaveKey.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace game {

// The start screen's controller. It owns the consent decision (stored consent and the ticked
// box), reports consent to the game-center SDK and starts the ad SDK once it is given, signs the
// player in when the start button is pressed, receives the sign-in result from the SDK's thread,
// and enters the game. Nothing reaches either SDK before consent.
class GameStartAgreement : public engine::Component {
public:
    static constexpr std::string_view ConsentKey = SaveKey::PrivacyPolicyAccepted;
    static constexpr std::string_view FIRST_LOGIN_SUCCEEDED_KEY = SaveKey::PeloraFirstRealLoginSucceeded;
    static constexpr const char* kGameScene = "Game";

    // Set when the scene is built.
    engine::Ref<engine::ui::Button> PrivacyButton;
    engine::Ref<engine::ui::Button> TermsButton;
    engine::Ref<engine::ui::Button> StartGameButton;  // its object carries the StartGameButtonPulse
    engine::Ref<engine::GameObject> PrivacyPolicyPanel;
    engine::Ref<engine::ui::Button> ClosePrivacyBtn;
    engine::Ref<engine::GameObject> TermsOfServicePanel;
    engine::Ref<engine::ui::Button> CloseTermsBtn;
    engine::Ref<engine::GameObject> WarningPopup;
    engine::Ref<engine::ui::Button> WarningAgreeBtn;
    engine::Ref<engine::ui::Button> WarningDisagreeBtn;
    engine::Ref<engine::ui::Toggle> PrivacyToggle;
    // Found by name under the privacy panel when not set ("ContentPanel/TYButton", else any
    // "TYButton" below it).
    engine::Ref<engine::ui::Button> PrivacyAgreeButton;
    // A sign-in that failed or was cancelled: the screen's notice says so (set by the scene).
    std::function<void()> onSignInFailed;

    GameStartAgreement();
    void Start() override;
    void Update() override;

    // The start button (the pulse's OnStartGameClick leads here too).
    void OnStartRequested() { CheckAgreementAndStart(); }
    void CheckAgreementAndStart();
    void OnWarningAgree();
    void OnWarningDisagree();
    void OnPrivacyPanelAgree();

    // For the automation dump and tests.
    bool HasAgreed() const;
    bool isLoggingIn() const { return loggingIn; }
    bool isEntering() const { return entering; }

private:
    void ClosePrivacyPanel();
    void FindPrivacyAgreeButton();
    void RecordConsent();
    void BeginLogin();
    void EnterGame();

    bool loggingIn = false;
    bool entering = false;
    // The sign-in result handed over from the SDK's thread (loginResult, then loginResultPending):
    // shared with the callback, so an answer that comes after this screen is gone still writes
    // into memory that exists.
    std::shared_ptr<PeloraJointSdk::LoginReport> login_;
};

}  // namespace game
