#pragma once
#include <atomic>

namespace game {

// The bridge to the game-center SDK: consent report, sign-in and the exit dialog. Process-wide.
class PeloraJointSdk {
public:
    PeloraJointSdk() = delete;

    // Called every frame: quits when the player confirmed leaving in the exit dialog.
    static void ProcessExitResult();
    // Shows the SDK's exit dialog, or quits at once when the SDK was never told of consent.
    static void Exit();

private:
    static inline bool consentReported = false;
    static inline bool exitShowing = false;
    // Written on an SDK thread, consumed on the game thread.
    static inline std::atomic<bool> exitRequested{false};
};

}  // namespace game
