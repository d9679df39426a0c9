#pragma once
#include <memory>

#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class AsyncOperation;
class GameObject;
namespace ui {
class Image;
}
}  // namespace engine

namespace game {

// Sits on the start button: pulses it, forwards a click to the start screen's controller, and
// after a successful sign-in loads the battle scene in the background behind the loading panel,
// whose fill runs exactly 10 seconds of real time whatever the time scale; only then is the
// loaded scene let in.
class StartGameButtonPulse : public engine::Component {
public:
    static constexpr float kDisplayDuration = 10.0f;  // seconds of real time

    // Set when the scene is built.
    float minScale = 0.9f;  // editable; the pulse does not use it
    float maxScale = 1.1f;
    float duration = 0.8f;  // seconds of one half-cycle
    engine::Ref<engine::GameObject> loadingPanel;
    engine::Ref<engine::ui::Image> progressFill;

    void Start() override;
    void OnDestroy() override;

    // The start button: hands the click to the scene's GameStartAgreement, if there is one.
    void OnStartGameClick();
    // Starts the loading; false (and nothing changes) while loading already, without consent or
    // when not signed in.
    bool BeginAfterLogin();

    bool isLoadingNow() const { return isLoading; }
    float fill() const;

private:
    engine::Routine LoadGameScene();

    engine::Vector3 originalScale;
    engine::Tween scaleAnimation;
    bool isLoading = false;
    std::shared_ptr<engine::AsyncOperation> load_;
};

}  // namespace game
