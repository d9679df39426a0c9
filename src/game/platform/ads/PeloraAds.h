#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Context.h"
#include "engine/java/JavaValue.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/platform/ads/AdConfig.h"

namespace game {

// The bridge to the ad-mediation SDK (through the platform's Java bridge): initialises the SDK
// once the player has accepted the privacy policy, keeps one rewarded video and one interstitial
// loaded, shows them on request and tells the requester whether a rewarded video earned its
// reward. Failed inits and loads recover on their own (retries after 2, 4 and 8 s; a keep-alive
// pass every 30 s of real time).
//
// The SDK calls back on its own threads; its callbacks only hand actions to the game thread
// (through the queue of the engine that made them), where the driver runs them every frame. The
// bridge's state is the running engine's (one `Bridge` in its context, so it starts afresh with
// every engine) and is read and written on the game thread only. Every wait is in real time,
// whatever the game speed.
//
// Besides the operations the game relies on, the bridge keeps one ad on screen at a time: a
// rewarded request while an ad is showing answers false, an interstitial is skipped, each with a
// log line; one rewarded wait runs at a time (a newer request takes its callback over, and a
// request that shows a loaded video at once ends the wait, whose requester it displaced).
class PeloraAds {
public:
    PeloraAds() = delete;

    static constexpr float SHOW_WAIT_SECONDS = 3.0f;  // a show that finds nothing loaded waits this long
    static constexpr float WAIT_STEP_SECONDS = 0.2f;
    static constexpr float KEEP_ALIVE_SECONDS = 30.0f;
    static constexpr int MAX_RETRIES = 3;

    // The configuration the bridge uses (AdConfig::Publisher() unless set); set before the first
    // EnsureInitialized.
    static void Configure(AdConfig config);
    static const AdConfig& Config();

    static bool IsConfigured();
    // "PrivacyPolicyAccepted" holds exactly 1; read afresh every time.
    static bool PrivacyAccepted();
    static bool IsRewardedReady();

    // Starts the initialisation, or the wait for consent; idempotent.
    static void EnsureInitialized();
    // `onClosed(true)` only when the reward was earned; false on refusal, time-out, playback error
    // or show failure. Runs on the game thread.
    static void ShowRewarded(std::function<void(bool)> onClosed);
    // Shows an interstitial if one can be had within 3 s; reports nothing.
    static void ShowInterstitial();
    // The keep-alive pass (the driver runs it every frame).
    static void Tick();

    // The running engine's way to its game thread, for a thread of the SDK: `Run(action)` is safe
    // from any thread, actions from one thread run in the order they were handed over, and the
    // handle stays safe to use after its engine is gone (what it hands over then is dropped).
    class MainThread {
    public:
        void Run(std::function<void()> action) const;

    private:
        friend class PeloraAds;
        struct Queue;
        explicit MainThread(std::shared_ptr<Queue> queue) : queue_(std::move(queue)) {}
        std::shared_ptr<Queue> queue_;
    };
    // Game thread: the running engine's way in, to hand to another thread.
    static MainThread MainThreadOfThisEngine();
    // Hands an action to the game thread from the game thread (an SDK callback hands it through
    // the MainThread its proxy was given).
    static void RunOnMainThread(std::function<void()> action);
    // Runs the actions waiting for the game thread, then the keep-alive pass (the driver's frame).
    static void DrainAndTick();

    // Back to the state of a fresh launch (a new engine starts there anyway): drops what is
    // queued, the SDK objects held and the driver, and ends the waits running. Game thread.
    static void Reset();

    // The driver: a component kept across scene loads on "[PeloraAdDriver]" that drains the
    // actions every frame and runs the bridge's routines.
    class PeloraAdDriver : public engine::Component {
    public:
        // The running engine's driver (null once it is gone).
        static constexpr engine::ContextPointer<PeloraAdDriver> instance{};
        ~PeloraAdDriver() override;
        // The driver; made when none exists (or it was destroyed).
        static PeloraAdDriver* Instance();
        engine::Coroutine Run(engine::Routine routine) { return StartCoroutine(std::move(routine)); }
        void Update() override { DrainAndTick(); }
    };

    // The bridge's state, for the automation dump and tests.
    struct Flags {
        bool sdkReady, initStarted, waitingConsent;
        bool rewardedLoaded, rewardedShowing, rewardedLoading, rewardEarned, rewardedWaiting;
        int32_t rewardedRetry;
        bool interstitialLoaded, interstitialShowing, interstitialLoading;
        int32_t interstitialRetry;
        float lastKeepAlive;
    };
    static Flags State();
    // How many rewarded videos have gone on screen in this run: a requester tells from it whether
    // a video that paid nothing was shown (and closed early) or never came.
    static std::uint32_t RewardedShownCount() { return S().rewardedShown; }

private:
    class InitListener;
    class RewardLoadListener;
    class RewardInteractionListener;
    class InterstitialLoadListener;
    class InterstitialInteractionListener;
    // One kind of ad the bridge keeps loaded (the rewarded video, the interstitial): its state
    // and the words of its log lines; both load, fail and retry the same way.
    struct Slot;
    static const Slot& Rewarded();
    static const Slot& Interstitial();

    static void Initialize();
    static void OnInitSuccess();
    static void OnInitFailed(int32_t code);
    static void RequestRewardedLoad();
    static void RequestInterstitialLoad();
    static void OnRewardedLoaded(engine::java::JavaObject ad);
    static void OnRewardedLoadError(engine::java::JavaObject error);
    static void OnInterstitialLoaded(engine::java::JavaObject ad);
    static void OnInterstitialLoadError();
    static void ScheduleRewardedRetry();
    static void ScheduleInterstitialRetry();
    static void RequestLoad(const Slot& slot);
    static void OnLoaded(const Slot& slot, engine::java::JavaObject ad);
    static void OnLoadFailed(const Slot& slot);
    static void ScheduleRetry(const Slot& slot);
    static void ShowRewardedNow(std::function<void(bool)> callback);
    static void ShowInterstitialNow();
    static void OnRewardedClosed(RewardInteractionListener& listener);
    static void OnRewardedError(RewardInteractionListener& listener);
    static void OnInterstitialClosed();
    static void Info(std::string_view message);
    static void Run(engine::Routine routine);

    static engine::Routine ConsentWait();
    static engine::Routine RewardedWait(uint32_t token);
    static engine::Routine InterstitialWait();
    static engine::Routine RetryLoad(const Slot* slot, float delay);

    // Everything the bridge keeps, in the running engine's context.
    struct Bridge {
        AdConfig config = AdConfig::Publisher();

        engine::java::JavaObject context;
        engine::java::JavaObject activity;
        bool sdkReady = false;
        bool initStarted = false;
        bool waitingConsent = false;
        engine::java::JavaObject rewardedLoader;
        engine::java::JavaObject rewardedAd;
        bool rewardedLoaded = false;
        bool rewardedShowing = false;
        std::uint32_t rewardedShown = 0;
        bool rewardedLoading = false;
        int32_t rewardedRetry = 0;
        std::function<void(bool)> rewardedCallback;
        bool rewardEarned = false;
        engine::java::JavaObject interstitialLoader;
        engine::java::JavaObject interstitialAd;
        bool interstitialLoaded = false;
        bool interstitialShowing = false;
        bool interstitialLoading = false;
        int32_t interstitialRetry = 0;
        float lastKeepAlive = 0.f;
        engine::Ref<PeloraAdDriver> driver;
        // The one rewarded wait: running, and the token that ends it when it changes.
        bool rewardedWaiting = false;
        uint32_t rewardedWaitToken = 0;
        // The SDK's callbacks waiting for the game thread: the one structure shared between
        // threads (its proxies hold a share of it).
        std::shared_ptr<MainThread::Queue> actions;

        Bridge();
    };
    static Bridge& S();
};

}  // namespace game
