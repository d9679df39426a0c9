#pragma once
#include <atomic>
#include <functional>
#include <memory>

namespace game {

// The bridge to the game-center SDK: the privacy-consent report (once per launch), the sign-in
// and the exit dialog. Its flags are the running engine's (a new engine starts afresh). The SDK
// reports sign-ins and the exit dialog's answer on its own thread; every flag that thread writes
// is an atomic, which the callback reaches through the share of the flags it was given.
//
// Nothing reaches the SDK before the player has accepted the privacy policy
// (PeloraAds::PrivacyAccepted) and the consent has been reported.
class PeloraJointSdk {
public:
    PeloraJointSdk() = delete;

    static constexpr int EXIT_CONFIRMED = 10001;

    // The game-center switch the start screen consults; always on.
    static bool Enabled() { return true; }
    // The last sign-in succeeded.
    static bool IsLoggedIn() { return S().isLoggedIn.load(std::memory_order_acquire); }

    // Reports the stored consent to the SDK, once per launch (again after a failed report).
    static void AfterConsent();
    // Signs the player in; `finished(success)` is called exactly once, maybe at once, maybe later on
    // the SDK's thread (it must be safe there: ReportTo gives such a callback) - except while a
    // sign-in is outstanding, when it is not called at all.
    static void Login(std::function<void(bool)> finished);
    // Shows the SDK's exit dialog, or quits at once when the SDK was never told of consent.
    static void Exit();
    // Called every frame: quits when the player confirmed leaving in the exit dialog.
    static void ProcessExitResult();

    // What a sign-in reports to a screen: the result, then `pending`. The callback of ReportTo owns
    // a share of it, so a report that arrives after its screen is gone still writes to live memory.
    struct LoginReport {
        std::atomic<bool> result{false};
        std::atomic<bool> pending{false};
    };
    static std::function<void(bool)> ReportTo(std::shared_ptr<LoginReport> report);

    struct Flags {
        bool consentReported, loggingIn, exitShowing, exitRequested, isLoggedIn;
    };
    static Flags State();

    // Back to a fresh launch (a new engine starts there anyway); the game never calls it.
    static void Reset();

private:
    class LoginCallback;
    class ExitCallback;

    struct Bridge {
        bool consentReported = false;  // game thread only
        // Written on the SDK's thread, read on the game's.
        std::atomic<bool> loggingIn{false};
        std::atomic<bool> exitShowing{false};
        std::atomic<bool> exitRequested{false};
        std::atomic<bool> isLoggedIn{false};
    };
    // The running engine's flags, which the SDK's callbacks hold a share of.
    static const std::shared_ptr<Bridge>& Shared();
    static Bridge& S() { return *Shared(); }
};

}  // namespace game
