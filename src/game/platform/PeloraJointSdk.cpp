#include "game/platform/PeloraJointSdk.h"

#include "engine/app/Application.h"

namespace game {

void PeloraJointSdk::ProcessExitResult() {
    if (exitRequested.load(std::memory_order_acquire)) {
        exitRequested.store(false, std::memory_order_release);
        engine::Application::Quit();
    }
}

void PeloraJointSdk::Exit() {
    // Consent reporting and the SDK's own dialog come with the game-center bridge; until the SDK
    // has been told of consent, leaving means quitting at once.
    if (!consentReported) {
        engine::Application::Quit();
        return;
    }
    if (exitShowing) return;
}

}  // namespace game
