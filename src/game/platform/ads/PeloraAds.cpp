/*
 * Drives the Java ad SDK: initialises it once consent is given, keeps one rewarded video and one
 * interstitial loaded, and shows them on request. All state sits in a Bridge belonging to the
 * current engine context. SDK callbacks arrive in proxy objects, which only queue actions;
 * DrainAndTick runs those actions, so flags change there and in direct calls from the game.
 * Loading is shared by both ad kinds through a Slot table, while showing is written out for each.
 * Failed loads are retried with growing delays, and Tick periodically restarts whatever has
 * stalled.
 */
#include "game/platform/ads/PeloraAds.h"

#include <exception>
#include <utility>

#include <concurrentqueue/concurrentqueue.h>
#include <fmt/format.h>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaProxy.h"
#include "engine/log/Debug.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/core/SaveKey.h"

namespace game {

namespace {

using engine::Debug;
using engine::java::JavaClass;
using engine::java::JavaObject;
using engine::java::JavaProxy;

// The SDK's classes and interfaces.
constexpr const char* kConfigBuilderClass = "com.pelora.ad.mediation.zuvanew.ZUVAAdSdkConfig$Builder";
constexpr const char* kSdkClass = "com.pelora.ad.mediation.zuvanew.ZuvaNewSdk";
constexpr const char* kLoadConfigClass = "com.pelora.ad.mediation.ZVAdConfig";
constexpr const char* kRewardLoaderClass = "com.pelora.ad.mediation.rewardvideoad.ZVAdRewardVideo";
constexpr const char* kInterstitialLoaderClass = "com.pelora.ad.mediation.fullscreeninterstitial.ZVAdFullScreenInterstitial";
constexpr const char* kInitListenerInterface = "com.pelora.ad.mediation.internal.config.IMediationConfigInitListener";
constexpr const char* kRewardLoadInterface = "com.pelora.ad.mediation.rewardvideoad.ZVAdRewardVideo$RewardVideoAdListener";
// The $ joins a nested type to its outer class, as Java's binary class names require; a dot there
// would not find the interface.
constexpr const char* kRewardInteractionInterface =
    "com.pelora.ad.mediation.rewardvideoad.ZVRewardVideoAd$RewardVideoAdInteractionListener";
constexpr const char* kInterstitialLoadInterface =
    "com.pelora.ad.mediation.fullscreeninterstitial.ZVAdFullScreenInterstitial$FullScreenInterstitialAdListener";
constexpr const char* kInterstitialInteractionInterface =
    "com.pelora.ad.mediation.fullscreeninterstitial.ZVFullScreenInterstitialAd$"
    "FullScreenInterstitialAdInteractionListener";

// A Java exception's own message; the text of any other.
std::string MessageOf(const std::exception& e) {
    if (auto* java = dynamic_cast<const engine::java::JavaException*>(&e)) return java->message();
    return e.what();
}

}  // namespace

// Any thread may enqueue without a lock. Actions from one thread keep their order, but those from
// different threads may interleave.
struct PeloraAds::MainThread::Queue {
    moodycamel::ConcurrentQueue<std::function<void()>> actions;
};

// Nothing runs here: the action waits until DrainAndTick next empties the queue.
void PeloraAds::MainThread::Run(std::function<void()> action) const { queue_->actions.enqueue(std::move(action)); }

PeloraAds::Bridge::Bridge() : actions(std::make_shared<MainThread::Queue>()) {}

// The state is looked up per engine context, so the caller must be running with the right context
// current.
PeloraAds::Bridge& PeloraAds::S() { return engine::Context::Current().Get<Bridge>(); }

// Proxies fetch this handle while they are being built and capture it, so a callback fired later
// on another thread needs no lookup of the current engine.
PeloraAds::MainThread PeloraAds::MainThreadOfThisEngine() { return MainThread(S().actions); }

// ---- proxies: they touch no state, they only hand actions to the game thread of the engine that
// made them ------------------------------------------------------------------------------------------

class PeloraAds::InitListener final : public JavaProxy {
public:
    InitListener() : JavaProxy(kInitListenerInterface) {
        On("onSuccess", [main = MainThreadOfThisEngine()] { main.Run([] { OnInitSuccess(); }); });
        On("onFailed", [main = MainThreadOfThisEngine()](int32_t code) { main.Run([code] { OnInitFailed(code); }); });
    }
};

class PeloraAds::RewardLoadListener final : public JavaProxy {
public:
    RewardLoadListener() : JavaProxy(kRewardLoadInterface) {
        const MainThread main = MainThreadOfThisEngine();
        On("onRewardVideoAdLoaded", [main](JavaObject ad) { main.Run([ad] { OnRewardedLoaded(ad); }); });
        On("onRewardVideoAdLoadError", [main](JavaObject error) { main.Run([error] { OnRewardedLoadError(error); }); });
    }
};

class PeloraAds::RewardInteractionListener final : public JavaProxy {
public:
    explicit RewardInteractionListener(std::function<void(bool)> cb)
        : JavaProxy(kRewardInteractionInterface), callback(std::move(cb)) {
        const MainThread main = MainThreadOfThisEngine();
        On("onAdShown", [](JavaObject) {});
        On("onAdClicked", [](JavaObject) {});
        On("onAdVideoComplete", [](JavaObject) {});
        // The reward is only noted here; OnRewardedClosed reads the flag and tells the requester.
        // This relies on the reward action being queued before the close action.
        On("onAdReward", [main](JavaObject, JavaObject) { main.Run([] { S().rewardEarned = true; }); });
        On("onAdVideoSkipped", [main](JavaObject) { main.Run([] { S().rewardEarned = false; }); });
        // The handler captures a plain this, since a shared pointer stored inside the listener's
        // own handler would keep it alive forever. The queued action takes a shared pointer
        // instead, so the listener and its callback survive until the game thread runs it.
        On("onAdClosed", [this, main](JavaObject) { main.Run([self = Self()] { OnRewardedClosed(*self); }); });
        On("onAdError", [this, main](JavaObject, JavaObject) { main.Run([self = Self()] { OnRewardedError(*self); }); });
    }

    // The requester of this show; game thread only. Taken when called, so it runs at most once.
    std::function<void(bool)> callback;

private:
    // Works only on a listener already owned by a shared_ptr, as ShowRewardedNow makes it; calling
    // it in the constructor would throw.
    std::shared_ptr<RewardInteractionListener> Self() {
        return std::static_pointer_cast<RewardInteractionListener>(shared_from_this());
    }
};

class PeloraAds::InterstitialLoadListener final : public JavaProxy {
public:
    InterstitialLoadListener() : JavaProxy(kInterstitialLoadInterface) {
        const MainThread main = MainThreadOfThisEngine();
        On("onFullScreenInterstitialAdLoaded", [main](JavaObject ad) { main.Run([ad] { OnInterstitialLoaded(ad); }); });
        On("onFullScreenInterstitialAdLoadError", [main](JavaObject) { main.Run([] { OnInterstitialLoadError(); }); });
    }
};

class PeloraAds::InterstitialInteractionListener final : public JavaProxy {
public:
    InterstitialInteractionListener() : JavaProxy(kInterstitialInteractionInterface) {
        const MainThread main = MainThreadOfThisEngine();
        On("onAdShown", [](JavaObject) {});
        On("onAdClicked", [](JavaObject) {});
        On("onAdVideoComplete", [](JavaObject) {});
        On("onAdVideoSkipped", [](JavaObject) {});
        On("onAdClosed", [main](JavaObject) { main.Run([] { OnInterstitialClosed(); }); });
        On("onAdRenderFail", [main](JavaObject, int32_t code, std::string msg) {
            main.Run([code, msg] { Debug::LogWarning("[PeloraAds] 插屏渲染失败 {} {}", code, msg); });
        });
    }
};

// ---- configuration and tests ----------------------------------------------------------------------

void PeloraAds::Configure(AdConfig c) { S().config = std::move(c); }
const AdConfig& PeloraAds::Config() { return S().config; }

bool PeloraAds::IsConfigured() {
    Bridge& b = S();
    // The rewarded placement id is required as well as the application id, while the interstitial
    // id plays no part in the answer.
    return !b.config.appId.empty() && !b.config.appId.starts_with("TODO") && !b.config.rewardedPlacementId.empty();
}

// A setting that was never saved reads as 0 and so counts as not accepted.
bool PeloraAds::PrivacyAccepted() { return engine::PlayerPrefs::GetInt(SaveKey::PrivacyPolicyAccepted, 0) == 1; }

// The flag and the object are tested together because they can differ: OnRewardedError clears the
// flag but leaves the object in place.
bool PeloraAds::IsRewardedReady() { return IsConfigured() && PrivacyAccepted() && S().rewardedLoaded && S().rewardedAd; }

void PeloraAds::Info(std::string_view message) { Debug::Log(fmt::format("[PeloraAds] {}", message)); }

void PeloraAds::Run(engine::Routine routine) {
    // Without a driver the routine is dropped, so EnsureInitialized has to have created one before
    // anything is started here.
    if (PeloraAdDriver* d = S().driver.get()) d->Run(std::move(routine));
}

// ---- initialisation --------------------------------------------------------------------------------

void PeloraAds::EnsureInitialized() {
    Bridge& b = S();
    // Makes repeated calls harmless: every request path and the keep-alive check may call this,
    // and only the first one while nothing is under way goes further.
    if (!IsConfigured() || b.sdkReady || b.initStarted) return;
    // Set before the consent check because ConsentWait below needs the driver to run on.
    b.driver = PeloraAdDriver::Instance();
    if (PrivacyAccepted()) {
        Initialize();
        return;
    }
    if (b.waitingConsent) return;
    // Keeps later calls from starting a second polling routine beside the first.
    b.waitingConsent = true;
    Debug::Log("[PeloraAds] 隐私政策未同意，SDK 初始化挂起（同意后自动继续）");
    Run(ConsentWait());
}

// Polls the saved setting once per second of real time, so a paused or slowed game clock does not
// delay it.
engine::Routine PeloraAds::ConsentWait() {
    while (!PrivacyAccepted()) co_await engine::WaitForSecondsRealtime(1.0f);
    Debug::Log("[PeloraAds] 检测到隐私已同意，开始初始化 SDK");
    Initialize();
}

void PeloraAds::Initialize() {
    Bridge& b = S();
    // Checked again because two paths can arrive after consent: if EnsureInitialized gets here
    // first, ConsentWait wakes up to a second later and must not initialise twice.
    if (b.initStarted || b.sdkReady) return;
    b.initStarted = true;
    try {
        // Both references are kept in the Bridge: the activity is needed again for load
        // configurations and for showing, the context for building loaders.
        b.activity = engine::java::CurrentActivity();
        b.context = b.activity.Call<JavaObject>("getApplicationContext");
        JavaObject builder = JavaObject::New(kConfigBuilderClass);
        builder.Call("setDebug", engine::Application::isDebugBuild());
        JavaObject sdkConfig = builder.Call<JavaObject>("build");
        JavaClass(kSdkClass).CallStatic("init", b.context, b.config.appId, engine::Application::productName(), sdkConfig,
                                        std::make_shared<InitListener>());
        Debug::Log("[PeloraAds] SDK 初始化请求已发出，AppId=" + b.config.appId);
    } catch (const std::exception& e) {
        // Clearing the flag lets a later request or the next keep-alive check try again; left set,
        // it would block EnsureInitialized for good.
        b.initStarted = false;
        Debug::LogError(std::string("[PeloraAds] SDK 初始化异常: ") + e.what());
    }
}

void PeloraAds::OnInitSuccess() {
    // Must be set before the two requests, since RequestLoad refuses to work until the SDK is
    // ready.
    S().sdkReady = true;
    Debug::Log("[PeloraAds] SDK 初始化完成，开始加载广告");
    RequestRewardedLoad();
    RequestInterstitialLoad();
}

void PeloraAds::OnInitFailed(int32_t code) {
    Debug::LogError("[PeloraAds] 初始化失败 code={}", code);
    // As after an exception in Initialize, this reopens the way for another attempt.
    S().initStarted = false;
    Debug::LogError("[PeloraAds] SDK 初始化失败");
}

// ---- loads -------------------------------------------------------------------------------------------

struct PeloraAds::Slot {
    // Pointers to members rather than addresses, so one constant table fits the Bridge of
    // whichever engine is current: b.*slot.ad is rewardedAd with one table and interstitialAd with
    // the other.
    JavaObject Bridge::*loader;
    JavaObject Bridge::*ad;
    bool Bridge::*loaded;
    bool Bridge::*showing;
    bool Bridge::*loading;
    int32_t Bridge::*retry;
    const char* loaderClass;
    std::string AdConfig::*placementId;
    const char* activitySetter;  // the load configuration's call that names the activity to show in
    // A plain function pointer, called once per load, so each load gets a fresh listener.
    std::shared_ptr<JavaProxy> (*listener)();
    // The log lines' words.
    const char* requested;  // + the placement id
    const char* loadFailed;  // + the exception's message
    const char* loadedText;
    const char* retryIn;    // {} seconds, {} the retry's number
    const char* givenUp;
};

const PeloraAds::Slot& PeloraAds::Rewarded() {
    // Static storage matters beyond speed: RetryLoad keeps a pointer to this table while it
    // sleeps.
    static constexpr Slot slot{&Bridge::rewardedLoader, &Bridge::rewardedAd, &Bridge::rewardedLoaded,
                           &Bridge::rewardedShowing, &Bridge::rewardedLoading, &Bridge::rewardedRetry,
                           kRewardLoaderClass, &AdConfig::rewardedPlacementId, "setRewardVideoActivity",
                           [] { return std::shared_ptr<JavaProxy>(std::make_shared<RewardLoadListener>()); },
                           "激励视频加载请求已发出: ", "[PeloraAds] 激励加载异常: ", "激励视频加载完成",
                           "激励视频将在 {}s 后重试（第 {} 次）", "激励视频重试耗尽，放弃（等待巡检或下次点击）"};
    return slot;
}

const PeloraAds::Slot& PeloraAds::Interstitial() {
    static constexpr Slot slot{&Bridge::interstitialLoader, &Bridge::interstitialAd, &Bridge::interstitialLoaded,
                           &Bridge::interstitialShowing, &Bridge::interstitialLoading, &Bridge::interstitialRetry,
                           kInterstitialLoaderClass,
                           &AdConfig::interstitialPlacementId, "setInsertActivity",
                           [] { return std::shared_ptr<JavaProxy>(std::make_shared<InterstitialLoadListener>()); },
                           "插屏加载请求已发出: ", "[PeloraAds] 插屏加载异常: ", "插屏加载完成", "插屏将在 {}s 后重试（第 {} 次）",
                           "插屏重试耗尽，放弃"};
    return slot;
}

void PeloraAds::RequestRewardedLoad() { RequestLoad(Rewarded()); }
void PeloraAds::RequestInterstitialLoad() { RequestLoad(Interstitial()); }

void PeloraAds::RequestLoad(const Slot& slot) {
    Bridge& b = S();
    // At most one load per slot runs at a time, and none while an ad is ready or on screen,
    // because the steps below discard the slot's current ad and loader.
    if ((b.*slot.loaded) || (b.*slot.showing) || (b.*slot.loading) || !b.sdkReady) return;
    (b.*slot.loading) = true;
    try {
        (b.*slot.ad) = nullptr;
        // The old loader is released before it is replaced. A failure in its onDestroy is ignored,
        // as it must not stop the new load.
        if ((b.*slot.loader)) {
            try {
                (b.*slot.loader).Call("onDestroy");
            } catch (const std::exception&) {
            }
        }
        (b.*slot.loader) = nullptr;
        (b.*slot.loaded) = false;
        JavaObject loadConfig = JavaObject::New(kLoadConfigClass);
        loadConfig.Set("supportDeeplink", true);
        loadConfig.Call(slot.activitySetter, b.activity);
        const std::string& placement = b.config.*slot.placementId;
        (b.*slot.loader) = JavaObject::New(slot.loaderClass, b.context, placement);
        (b.*slot.loader).Call("onCreate");
        (b.*slot.loader).Call("load", loadConfig, slot.listener());
        Info(slot.requested + placement);
    } catch (const std::exception& e) {
        (b.*slot.loading) = false;
        Debug::LogWarning(slot.loadFailed + MessageOf(e));
        // The loading flag is already cleared at this point; otherwise the retry would be turned
        // away by the guard at the top.
        ScheduleRetry(slot);
    }
}

// Ends a load and is the one place that sets the failure count back to zero, so the next failure
// starts again from the shortest delay.
void PeloraAds::OnLoaded(const Slot& slot, JavaObject ad) {
    Bridge& b = S();
    (b.*slot.loading) = false;
    // A success report without an ad object is handled as a failed load, so the loaded flag is not
    // set without something to show.
    if (!ad) {
        (b.*slot.loaded) = false;
        ScheduleRetry(slot);
        return;
    }
    (b.*slot.ad) = std::move(ad);
    (b.*slot.loaded) = true;
    (b.*slot.retry) = 0;
    Info(slot.loadedText);
}

void PeloraAds::OnLoadFailed(const Slot& slot) {
    Bridge& b = S();
    (b.*slot.loading) = false;
    (b.*slot.loaded) = false;
    ScheduleRetry(slot);
}

void PeloraAds::OnRewardedLoaded(JavaObject ad) { OnLoaded(Rewarded(), std::move(ad)); }

void PeloraAds::OnRewardedLoadError(JavaObject error) {
    // The code serves the log line only; -1 stands for an error object that is null or cannot be
    // read.
    int32_t code = -1;
    if (error) {
        try {
            code = error.Get<int32_t>("errorCode");
        } catch (const std::exception&) {
            code = -1;
        }
    }
    Debug::LogWarning("[PeloraAds] 激励视频加载失败 code={}", code);
    OnLoadFailed(Rewarded());
}

void PeloraAds::OnInterstitialLoaded(JavaObject ad) { OnLoaded(Interstitial(), std::move(ad)); }

void PeloraAds::OnInterstitialLoadError() {
    Debug::LogWarning("[PeloraAds] 插屏加载失败");
    OnLoadFailed(Interstitial());
}

void PeloraAds::ScheduleRewardedRetry() { ScheduleRetry(Rewarded()); }
void PeloraAds::ScheduleInterstitialRetry() { ScheduleRetry(Interstitial()); }

// 2, 4 and 8 s of real time after the first, second and third failure in a row.
void PeloraAds::ScheduleRetry(const Slot& slot) {
    Bridge& b = S();
    // After giving up, the count stays at the limit until a load succeeds. A load started by the
    // keep-alive check that fails again therefore schedules no further retry.
    if ((b.*slot.retry) >= MAX_RETRIES) {
        Info(slot.givenUp);
        return;
    }
    // The delay uses the count before the increment: after two earlier failures 1 << 2 is 4, which
    // gives 8 s, and the line is logged as retry 3.
    const float delay = 2.f * static_cast<float>(1 << (b.*slot.retry));
    ++(b.*slot.retry);
    Info(fmt::format(fmt::runtime(slot.retryIn), delay, (b.*slot.retry)));
    Run(RetryLoad(&slot, delay));
}

engine::Routine PeloraAds::RetryLoad(const Slot* slot, float delay) {
    Bridge& b = S();
    co_await engine::WaitForSecondsRealtime(delay);
    // The state is tested after the sleep, since a request or the keep-alive check may have filled
    // the slot meanwhile. A load still running is caught by RequestLoad's own guard.
    if (!(b.*slot->loaded) && !(b.*slot->showing) && b.sdkReady) RequestLoad(*slot);
}

// ---- rewarded ------------------------------------------------------------------------------------------

void PeloraAds::ShowRewarded(std::function<void(bool)> onClosed) {
    Bridge& b = S();
    // Refusals answer the requester at once, inside this call, so the callback must be ready to
    // run before ShowRewarded returns.
    if (!IsConfigured() || !PrivacyAccepted()) {
        if (onClosed) onClosed(false);
        return;
    }
    // One ad on screen at a time: a second would stack on the first (and its flags on the first's).
    if (b.rewardedShowing || b.interstitialShowing) {
        Debug::LogWarning("[PeloraAds] 已有广告在展示，激励请求返回 false");
        if (onClosed) onClosed(false);
        return;
    }
    if (b.rewardedLoaded && b.rewardedAd) {
        // A wait still running belongs to a requester this one displaces: it ends unanswered.
        if (b.rewardedWaiting) {
            b.rewardedWaiting = false;
            // Moving the token on cancels the sleeping wait: one started with token 4 finds 5 at
            // its next check and ends without touching the newer state.
            ++b.rewardedWaitToken;
            b.rewardedCallback = nullptr;
        }
        ShowRewardedNow(std::move(onClosed));
        return;
    }
    Debug::Log(fmt::format("[PeloraAds] 激励未就绪，立即加载并等待（最多 {}s）", SHOW_WAIT_SECONDS));
    // Only one requester is remembered, so a newer one replaces an older one that is still
    // waiting, and the older callback is not called.
    b.rewardedCallback = std::move(onClosed);
    EnsureInitialized();
    // If the SDK is not ready yet, no load is asked for here; OnInitSuccess starts it, and the
    // wait below picks up the result if it comes in time.
    if (!b.rewardedLoading && b.sdkReady) RequestRewardedLoad();
    // The running wait, if any, serves the newer requester now.
    if (!b.rewardedWaiting && b.driver) {
        b.rewardedWaiting = true;
        Run(RewardedWait(b.rewardedWaitToken));
    }
}

engine::Routine PeloraAds::RewardedWait(uint32_t token) {
    Bridge& b = S();
    float elapsed = 0.f;  // summed in single precision: 15 checks, at 0.0 to 2.8 s
    do {
        // A displaced wait leaves at once and clears nothing, because the waiting flag and the
        // callback may already belong to a newer wait.
        if (token != b.rewardedWaitToken) co_return;
        // The video is already up (shown for a requester that displaced this wait's).
        if (b.rewardedShowing) {
            b.rewardedWaiting = false;
            b.rewardedCallback = nullptr;
            co_return;
        }
        // An interstitial on screen does not end the wait; the video is shown if the screen
        // becomes free before the time runs out.
        if (b.rewardedLoaded && b.rewardedAd && !b.interstitialShowing) {
            b.rewardedWaiting = false;
            ShowRewardedNow(std::exchange(b.rewardedCallback, nullptr));
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(WAIT_STEP_SECONDS);
        elapsed += WAIT_STEP_SECONDS;
    } while (elapsed < SHOW_WAIT_SECONDS);
    // Repeated after the loop because the last sleep ends without passing the check at the top.
    if (token != b.rewardedWaitToken) co_return;
    b.rewardedWaiting = false;
    // The callback is taken out and the flag cleared before the call, since the callback may ask
    // for another video and store a new requester.
    std::function<void(bool)> callback = std::exchange(b.rewardedCallback, nullptr);
    Debug::LogWarning("[PeloraAds] 激励等待超时");
    if (callback) callback(false);
}

void PeloraAds::ShowRewardedNow(std::function<void(bool)> callback) {
    Bridge& b = S();
    // Set before the Java calls, so no other show can start; the catch block takes it back.
    b.rewardedShowing = true;
    try {
        // The callback is copied, not moved, because the catch block still needs it when either
        // Java call throws.
        b.rewardedAd.Call("setInteractionListener", std::make_shared<RewardInteractionListener>(callback));
        b.rewardedAd.Call("showAd", b.activity);
        // Counted only after showAd returned without an exception. AdsControl compares this number
        // to tell a video closed early from one that never appeared.
        ++b.rewardedShown;
        Info("激励展示");
    } catch (const std::exception& e) {
        Debug::LogWarning("[PeloraAds] 激励展示异常: " + MessageOf(e));
        b.rewardedShowing = false;
        // The ad that failed to show is given up, which lets the next request or keep-alive check
        // load another.
        b.rewardedLoaded = false;
        if (callback) callback(false);
    }
}

void PeloraAds::OnRewardedClosed(RewardInteractionListener& listener) {
    Bridge& b = S();
    // Read and reset in one step, so a reward cannot carry over to the next video.
    const bool earned = std::exchange(b.rewardEarned, false);
    b.rewardedLoaded = false;
    b.rewardedShowing = false;
    if (b.rewardedAd) b.rewardedAd.Call("destroy");
    b.rewardedAd = nullptr;
    // Called after the flags are cleared and the ad is dropped, so the requester may ask for
    // another video at once. Emptying the listener's copy also means a later error event finds
    // nothing to call.
    if (auto callback = std::exchange(listener.callback, nullptr)) callback(earned);
    // If the callback has already started a load, the guard in RequestLoad makes this do nothing.
    RequestRewardedLoad();
}

void PeloraAds::OnRewardedError(RewardInteractionListener& listener) {
    Bridge& b = S();
    Debug::LogWarning("[PeloraAds] 激励播放错误");
    // An error pays nothing, even when the reward event came first. No load is requested here; the
    // keep-alive check or the next request does that.
    b.rewardEarned = false;
    b.rewardedLoaded = false;
    b.rewardedShowing = false;
    if (auto callback = std::exchange(listener.callback, nullptr)) callback(false);
}

// ---- interstitial --------------------------------------------------------------------------------------

void PeloraAds::ShowInterstitial() {
    Bridge& b = S();
    if (!IsConfigured() || !PrivacyAccepted() || !b.sdkReady) {
        Debug::Log("[PeloraAds] 插屏跳过（未配置/未同意/未初始化）");
        return;
    }
    // The rewarded video blocks interstitials and the reverse, so the two kinds never share the
    // screen.
    if (b.rewardedShowing || b.interstitialShowing) {
        Debug::Log("[PeloraAds] 已有广告在展示，插屏跳过");
        return;
    }
    if (b.interstitialLoaded && b.interstitialAd) {
        ShowInterstitialNow();
        return;
    }
    if (!b.interstitialLoading) RequestInterstitialLoad();
    // The ad may still appear a little after the request, as soon as the load finishes. The caller
    // hears nothing of the outcome.
    Run(InterstitialWait());
}

engine::Routine PeloraAds::InterstitialWait() {
    Bridge& b = S();
    float elapsed = 0.f;
    do {
        if (b.interstitialShowing) co_return;  // another wait has shown it
        // Polls like RewardedWait but without token or callback, so a timeout ends in a log line
        // alone.
        if (b.interstitialLoaded && b.interstitialAd && !b.rewardedShowing) {
            ShowInterstitialNow();
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(WAIT_STEP_SECONDS);
        elapsed += WAIT_STEP_SECONDS;
    } while (elapsed < SHOW_WAIT_SECONDS);
    Debug::LogWarning("[PeloraAds] 插屏等待超时，跳过");
}

void PeloraAds::ShowInterstitialNow() {
    Bridge& b = S();
    b.interstitialShowing = true;
    try {
        b.interstitialAd.Call("setInteractionListener", std::make_shared<InterstitialInteractionListener>());
        b.interstitialAd.Call("showAd", b.activity);
        Info("插屏展示");
    } catch (const std::exception& e) {
        Debug::LogWarning("[PeloraAds] 插屏展示异常: " + MessageOf(e));
        // Both flags are cleared so that neither kind stays blocked and a new interstitial can be
        // loaded.
        b.interstitialShowing = false;
        b.interstitialLoaded = false;
    }
}

void PeloraAds::OnInterstitialClosed() {
    Bridge& b = S();
    b.interstitialLoaded = false;
    b.interstitialShowing = false;
    if (b.interstitialAd) b.interstitialAd.Call("destroy");
    b.interstitialAd = nullptr;
    // Comes after both flags are cleared, since RequestLoad would refuse while either is set; the
    // next ad is then loading well before it is wanted.
    RequestInterstitialLoad();
}

// ---- driver and keep-alive --------------------------------------------------------------------------------

void PeloraAds::RunOnMainThread(std::function<void()> action) { MainThreadOfThisEngine().Run(std::move(action)); }

void PeloraAds::DrainAndTick() {
    // Until the queue is empty, including what arrives meanwhile.
    auto& actions = S().actions->actions;
    for (std::function<void()> action; actions.try_dequeue(action);) {
        // Each action has its own try block, so one that throws is logged and the rest of the
        // queue still runs.
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        // Releases the captured Java objects and listeners right away, before the next action is
        // fetched.
        action = nullptr;
    }
    // Runs after the queue is empty, so the keep-alive check sees the results of every callback
    // handled above.
    Tick();
}

void PeloraAds::Tick() {
    Bridge& b = S();
    if (!IsConfigured()) return;
    const float now = engine::Time::realtimeSinceStartup();
    if (now - b.lastKeepAlive < KEEP_ALIVE_SECONDS) return;
    // Stamped before the checks, so a pass that finds nothing to do also starts a new interval.
    b.lastKeepAlive = now;
    if (PrivacyAccepted() && !b.sdkReady && !b.initStarted) {
        Debug::Log("[PeloraAds] 巡检：补初始化 SDK");
        EnsureInitialized();
        // Nothing more to do in this pass: loads need a ready SDK, and OnInitSuccess starts both.
        return;
    }
    if (!b.sdkReady) return;
    // The retry count is not consulted, so a slot that ScheduleRetry gave up on is loaded again
    // here.
    if (!b.rewardedLoaded && !b.rewardedShowing && !b.rewardedLoading) {
        Debug::Log("[PeloraAds] 巡检：补加载激励广告");
        RequestRewardedLoad();
    }
    if (!b.interstitialLoaded && !b.interstitialShowing && !b.interstitialLoading) {
        Debug::Log("[PeloraAds] 巡检：补加载插屏");
        RequestInterstitialLoad();
    }
}

PeloraAds::PeloraAdDriver::~PeloraAdDriver() {
    // The comparison keeps an older driver from clearing the reference to a newer one.
    if (instance == this) instance = nullptr;
}

PeloraAds::PeloraAdDriver* PeloraAds::PeloraAdDriver::Instance() {
    if (PeloraAdDriver* d = instance.get()) return d;
    engine::GameObject* go = engine::CreateGameObject("[PeloraAdDriver]");
    // The driver must outlive scene changes, because the waits and retries run on it.
    engine::DontDestroyOnLoad(go);
    PeloraAdDriver* d = go->AddComponent<PeloraAdDriver>();
    instance = d;
    return d;
}

PeloraAds::Flags PeloraAds::State() {
    Bridge& b = S();
    // The values are matched to the fields of Flags by position, so both orders must change
    // together; two swapped flags would still compile.
    return {b.sdkReady,           b.initStarted,        b.waitingConsent,      b.rewardedLoaded,   b.rewardedShowing,
            b.rewardedLoading,    b.rewardEarned,       b.rewardedWaiting,     b.rewardedRetry,    b.interstitialLoaded,
            b.interstitialShowing, b.interstitialLoading, b.interstitialRetry, b.lastKeepAlive};
}

void PeloraAds::Reset() {
    Bridge& b = S();
    // A wait still running ends at its next check; what the old queue's proxies hand over later is
    // dropped with it.
    const uint32_t nextToken = b.rewardedWaitToken + 1;
    const AdConfig config = b.config;
    // Assigned into the same object, so routines that hold a reference to the Bridge across a
    // sleep still refer to a live one.
    b = Bridge();
    b.config = config;
    // Carried on rather than restarted, so that a wait from before the reset cannot match it: one
    // holding 3 now meets 4.
    b.rewardedWaitToken = nextToken;
    // Makes the next EnsureInitialized that gets past its guard create a new driver.
    PeloraAdDriver::instance = nullptr;
}

}  // namespace game
