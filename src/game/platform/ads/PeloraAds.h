#pragma once
#include <cstdint>
#include <functional>
#include <string>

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
// (RunOnMainThread), where the driver runs them every frame. Every field below is read and
// written on the game thread only. Every wait is in real time, whatever the game speed.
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

    // Hands an action to the game thread: what every SDK callback does. Safe from any thread;
    // actions from one thread run in the order they were handed over.
    static void RunOnMainThread(std::function<void()> action);
    // Runs the actions waiting for the game thread, then the keep-alive pass (the driver's frame).
    static void DrainAndTick();

    // Back to the state of a fresh launch, for a new engine (tests, a restart of the game loop):
    // drops what is queued, the SDK objects held and the driver. Game thread, while no SDK thread
    // calls back.
    static void Reset();

    // The driver: a component kept across scene loads on "[PeloraAdDriver]" that drains the
    // actions every frame and runs the bridge's routines.
    class PeloraAdDriver : public engine::Component {
    public:
        static inline engine::Ref<PeloraAdDriver> instance;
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
    // How many rewarded videos have gone on screen in this process: a requester tells from it
    // whether a video that paid nothing was shown (and closed early) or never came.
    static std::uint32_t RewardedShownCount() { return rewardedShown; }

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

    static inline AdConfig config = AdConfig::Publisher();

    static inline engine::java::JavaObject context;
    static inline engine::java::JavaObject activity;
    static inline bool sdkReady = false;
    static inline bool initStarted = false;
    static inline bool waitingConsent = false;
    static inline engine::java::JavaObject rewardedLoader;
    static inline engine::java::JavaObject rewardedAd;
    static inline bool rewardedLoaded = false;
    static inline bool rewardedShowing = false;
    static inline std::uint32_t rewardedShown = 0;
    static inline bool rewardedLoading = false;
    static inline int32_t rewardedRetry = 0;
    static inline std::function<void(bool)> rewardedCallback;
    static inline bool rewardEarned = false;
    static inline engine::java::JavaObject interstitialLoader;
    static inline engine::java::JavaObject interstitialAd;
    static inline bool interstitialLoaded = false;
    static inline bool interstitialShowing = false;
    static inline bool interstitialLoading = false;
    static inline int32_t interstitialRetry = 0;
    static inline float lastKeepAlive = 0.f;
    static inline engine::Ref<PeloraAdDriver> driver;
    // The one rewarded wait: running, and the token that ends it when it changes.
    static inline bool rewardedWaiting = false;
    static inline uint32_t rewardedWaitToken = 0;
};

}  // namespace game
