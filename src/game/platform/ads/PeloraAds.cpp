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
constexpr const char* kRewardInteractionInterface =
    "com.pelora.ad.mediation.rewardvideoad.ZVRewardVideoAd$RewardVideoAdInteractionListener";
constexpr const char* kInterstitialLoadInterface =
    "com.pelora.ad.mediation.fullscreeninterstitial.ZVAdFullScreenInterstitial$FullScreenInterstitialAdListener";
constexpr const char* kInterstitialInteractionInterface =
    "com.pelora.ad.mediation.fullscreeninterstitial.ZVFullScreenInterstitialAd$"
    "FullScreenInterstitialAdInteractionListener";

// SDK callbacks waiting for the game thread; the one structure shared between threads. Created
// with the class, never replaced.
moodycamel::ConcurrentQueue<std::function<void()>>& MainThreadActions() {
    static moodycamel::ConcurrentQueue<std::function<void()>> queue;
    return queue;
}

// A Java exception's own message; the text of any other.
std::string MessageOf(const std::exception& e) {
    if (auto* java = dynamic_cast<const engine::java::JavaException*>(&e)) return java->message();
    return e.what();
}

}  // namespace

// ---- proxies: they touch no state, they only hand actions to the game thread ------------------

class PeloraAds::InitListener final : public JavaProxy {
public:
    InitListener() : JavaProxy(kInitListenerInterface) {
        On("onSuccess", [] { RunOnMainThread([] { OnInitSuccess(); }); });
        On("onFailed", [](int32_t code) { RunOnMainThread([code] { OnInitFailed(code); }); });
    }
};

class PeloraAds::RewardLoadListener final : public JavaProxy {
public:
    RewardLoadListener() : JavaProxy(kRewardLoadInterface) {
        On("onRewardVideoAdLoaded", [](JavaObject ad) { RunOnMainThread([ad] { OnRewardedLoaded(ad); }); });
        On("onRewardVideoAdLoadError", [](JavaObject error) { RunOnMainThread([error] { OnRewardedLoadError(error); }); });
    }
};

class PeloraAds::RewardInteractionListener final : public JavaProxy {
public:
    explicit RewardInteractionListener(std::function<void(bool)> cb)
        : JavaProxy(kRewardInteractionInterface), callback(std::move(cb)) {
        On("onAdShown", [](JavaObject) {});
        On("onAdClicked", [](JavaObject) {});
        On("onAdVideoComplete", [](JavaObject) {});
        On("onAdReward", [](JavaObject, JavaObject) { RunOnMainThread([] { rewardEarned = true; }); });
        On("onAdVideoSkipped", [](JavaObject) { RunOnMainThread([] { rewardEarned = false; }); });
        On("onAdClosed", [this](JavaObject) { RunOnMainThread([self = Self()] { OnRewardedClosed(*self); }); });
        On("onAdError", [this](JavaObject, JavaObject) { RunOnMainThread([self = Self()] { OnRewardedError(*self); }); });
    }

    // The requester of this show; game thread only. Taken when called, so it runs at most once.
    std::function<void(bool)> callback;

private:
    std::shared_ptr<RewardInteractionListener> Self() {
        return std::static_pointer_cast<RewardInteractionListener>(shared_from_this());
    }
};

class PeloraAds::InterstitialLoadListener final : public JavaProxy {
public:
    InterstitialLoadListener() : JavaProxy(kInterstitialLoadInterface) {
        On("onFullScreenInterstitialAdLoaded", [](JavaObject ad) { RunOnMainThread([ad] { OnInterstitialLoaded(ad); }); });
        On("onFullScreenInterstitialAdLoadError", [](JavaObject) { RunOnMainThread([] { OnInterstitialLoadError(); }); });
    }
};

class PeloraAds::InterstitialInteractionListener final : public JavaProxy {
public:
    InterstitialInteractionListener() : JavaProxy(kInterstitialInteractionInterface) {
        On("onAdShown", [](JavaObject) {});
        On("onAdClicked", [](JavaObject) {});
        On("onAdVideoComplete", [](JavaObject) {});
        On("onAdVideoSkipped", [](JavaObject) {});
        On("onAdClosed", [](JavaObject) { RunOnMainThread([] { OnInterstitialClosed(); }); });
        On("onAdRenderFail", [](JavaObject, int32_t code, std::string msg) {
            RunOnMainThread([code, msg] { Debug::LogWarning("[PeloraAds] 插屏渲染失败 {} {}", code, msg); });
        });
    }
};

// ---- configuration and tests ----------------------------------------------------------------------

void PeloraAds::Configure(AdConfig c) { config = std::move(c); }
const AdConfig& PeloraAds::Config() { return config; }

bool PeloraAds::IsConfigured() {
    return !config.appId.empty() && !config.appId.starts_with("TODO") && !config.rewardedPlacementId.empty();
}

bool PeloraAds::PrivacyAccepted() { return engine::PlayerPrefs::GetInt(SaveKey::PrivacyPolicyAccepted, 0) == 1; }

bool PeloraAds::IsRewardedReady() { return IsConfigured() && PrivacyAccepted() && rewardedLoaded && rewardedAd; }

void PeloraAds::Info(std::string_view message) { Debug::Log(fmt::format("[PeloraAds] {}", message)); }

void PeloraAds::Run(engine::Routine routine) {
    if (PeloraAdDriver* d = driver.get()) d->Run(std::move(routine));
}

// ---- initialisation --------------------------------------------------------------------------------

void PeloraAds::EnsureInitialized() {
    if (!IsConfigured() || sdkReady || initStarted) return;
    driver = PeloraAdDriver::Instance();
    if (PrivacyAccepted()) {
        Initialize();
        return;
    }
    if (waitingConsent) return;
    waitingConsent = true;
    Debug::Log("[PeloraAds] 隐私政策未同意，SDK 初始化挂起（同意后自动继续）");
    Run(ConsentWait());
}

engine::Routine PeloraAds::ConsentWait() {
    while (!PrivacyAccepted()) co_await engine::WaitForSecondsRealtime(1.0f);
    Debug::Log("[PeloraAds] 检测到隐私已同意，开始初始化 SDK");
    Initialize();
}

void PeloraAds::Initialize() {
    if (initStarted || sdkReady) return;
    initStarted = true;
    try {
        activity = engine::java::CurrentActivity();
        context = activity.Call<JavaObject>("getApplicationContext");
        JavaObject builder = JavaObject::New(kConfigBuilderClass);
        builder.Call("setDebug", engine::Application::isDebugBuild());
        JavaObject sdkConfig = builder.Call<JavaObject>("build");
        JavaClass(kSdkClass).CallStatic("init", context, config.appId, engine::Application::productName(), sdkConfig,
                                        std::make_shared<InitListener>());
        Debug::Log("[PeloraAds] SDK 初始化请求已发出，AppId=" + config.appId);
    } catch (const std::exception& e) {
        initStarted = false;
        Debug::LogError(std::string("[PeloraAds] SDK 初始化异常: ") + e.what());
    }
}

void PeloraAds::OnInitSuccess() {
    sdkReady = true;
    Debug::Log("[PeloraAds] SDK 初始化完成，开始加载广告");
    RequestRewardedLoad();
    RequestInterstitialLoad();
}

void PeloraAds::OnInitFailed(int32_t code) {
    Debug::LogError("[PeloraAds] 初始化失败 code={}", code);
    initStarted = false;
    Debug::LogError("[PeloraAds] SDK 初始化失败");
}

// ---- loads -------------------------------------------------------------------------------------------

struct PeloraAds::Slot {
    JavaObject& loader;
    JavaObject& ad;
    bool& loaded;
    bool& showing;
    bool& loading;
    int32_t& retry;
    const char* loaderClass;
    std::string AdConfig::*placementId;
    const char* activitySetter;  // the load configuration's call that names the activity to show in
    std::shared_ptr<JavaProxy> (*listener)();
    // The log lines' words.
    const char* requested;  // + the placement id
    const char* loadFailed;  // + the exception's message
    const char* loadedText;
    const char* retryIn;    // {} seconds, {} the retry's number
    const char* givenUp;
};

const PeloraAds::Slot& PeloraAds::Rewarded() {
    static const Slot slot{rewardedLoader, rewardedAd, rewardedLoaded, rewardedShowing, rewardedLoading, rewardedRetry,
                           kRewardLoaderClass, &AdConfig::rewardedPlacementId, "setRewardVideoActivity",
                           [] { return std::shared_ptr<JavaProxy>(std::make_shared<RewardLoadListener>()); },
                           "激励视频加载请求已发出: ", "[PeloraAds] 激励加载异常: ", "激励视频加载完成",
                           "激励视频将在 {}s 后重试（第 {} 次）", "激励视频重试耗尽，放弃（等待巡检或下次点击）"};
    return slot;
}

const PeloraAds::Slot& PeloraAds::Interstitial() {
    static const Slot slot{interstitialLoader, interstitialAd, interstitialLoaded, interstitialShowing,
                           interstitialLoading, interstitialRetry, kInterstitialLoaderClass,
                           &AdConfig::interstitialPlacementId, "setInsertActivity",
                           [] { return std::shared_ptr<JavaProxy>(std::make_shared<InterstitialLoadListener>()); },
                           "插屏加载请求已发出: ", "[PeloraAds] 插屏加载异常: ", "插屏加载完成", "插屏将在 {}s 后重试（第 {} 次）",
                           "插屏重试耗尽，放弃"};
    return slot;
}

void PeloraAds::RequestRewardedLoad() { RequestLoad(Rewarded()); }
void PeloraAds::RequestInterstitialLoad() { RequestLoad(Interstitial()); }

void PeloraAds::RequestLoad(const Slot& slot) {
    if (slot.loaded || slot.showing || slot.loading || !sdkReady) return;
    slot.loading = true;
    try {
        slot.ad = nullptr;
        if (slot.loader) {
            try {
                slot.loader.Call("onDestroy");
            } catch (const std::exception&) {
            }
        }
        slot.loader = nullptr;
        slot.loaded = false;
        JavaObject loadConfig = JavaObject::New(kLoadConfigClass);
        loadConfig.Set("supportDeeplink", true);
        loadConfig.Call(slot.activitySetter, activity);
        const std::string& placement = config.*slot.placementId;
        slot.loader = JavaObject::New(slot.loaderClass, context, placement);
        slot.loader.Call("onCreate");
        slot.loader.Call("load", loadConfig, slot.listener());
        Info(slot.requested + placement);
    } catch (const std::exception& e) {
        slot.loading = false;
        Debug::LogWarning(slot.loadFailed + MessageOf(e));
        ScheduleRetry(slot);
    }
}

void PeloraAds::OnLoaded(const Slot& slot, JavaObject ad) {
    slot.loading = false;
    if (!ad) {
        slot.loaded = false;
        ScheduleRetry(slot);
        return;
    }
    slot.ad = std::move(ad);
    slot.loaded = true;
    slot.retry = 0;
    Info(slot.loadedText);
}

void PeloraAds::OnLoadFailed(const Slot& slot) {
    slot.loading = false;
    slot.loaded = false;
    ScheduleRetry(slot);
}

void PeloraAds::OnRewardedLoaded(JavaObject ad) { OnLoaded(Rewarded(), std::move(ad)); }

void PeloraAds::OnRewardedLoadError(JavaObject error) {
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
    if (slot.retry >= MAX_RETRIES) {
        Info(slot.givenUp);
        return;
    }
    const float delay = 2.f * static_cast<float>(1 << slot.retry);
    ++slot.retry;
    Info(fmt::format(fmt::runtime(slot.retryIn), delay, slot.retry));
    Run(RetryLoad(&slot, delay));
}

engine::Routine PeloraAds::RetryLoad(const Slot* slot, float delay) {
    co_await engine::WaitForSecondsRealtime(delay);
    if (!slot->loaded && !slot->showing && sdkReady) RequestLoad(*slot);
}

// ---- rewarded ------------------------------------------------------------------------------------------

void PeloraAds::ShowRewarded(std::function<void(bool)> onClosed) {
    if (!IsConfigured() || !PrivacyAccepted()) {
        if (onClosed) onClosed(false);
        return;
    }
    // One ad on screen at a time: a second would stack on the first (and its flags on the first's).
    if (rewardedShowing || interstitialShowing) {
        Debug::LogWarning("[PeloraAds] 已有广告在展示，激励请求返回 false");
        if (onClosed) onClosed(false);
        return;
    }
    if (rewardedLoaded && rewardedAd) {
        // A wait still running belongs to a requester this one displaces: it ends unanswered.
        if (rewardedWaiting) {
            rewardedWaiting = false;
            ++rewardedWaitToken;
            rewardedCallback = nullptr;
        }
        ShowRewardedNow(std::move(onClosed));
        return;
    }
    Debug::Log(fmt::format("[PeloraAds] 激励未就绪，立即加载并等待（最多 {}s）", SHOW_WAIT_SECONDS));
    rewardedCallback = std::move(onClosed);
    EnsureInitialized();
    if (!rewardedLoading && sdkReady) RequestRewardedLoad();
    // The running wait, if any, serves the newer requester now.
    if (!rewardedWaiting && driver) {
        rewardedWaiting = true;
        Run(RewardedWait(rewardedWaitToken));
    }
}

engine::Routine PeloraAds::RewardedWait(uint32_t token) {
    float elapsed = 0.f;  // summed in single precision: 15 checks, at 0.0 to 2.8 s
    do {
        if (token != rewardedWaitToken) co_return;
        // The video is already up (shown for a requester that displaced this wait's).
        if (rewardedShowing) {
            rewardedWaiting = false;
            rewardedCallback = nullptr;
            co_return;
        }
        if (rewardedLoaded && rewardedAd && !interstitialShowing) {
            rewardedWaiting = false;
            ShowRewardedNow(std::exchange(rewardedCallback, nullptr));
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(WAIT_STEP_SECONDS);
        elapsed += WAIT_STEP_SECONDS;
    } while (elapsed < SHOW_WAIT_SECONDS);
    if (token != rewardedWaitToken) co_return;
    rewardedWaiting = false;
    std::function<void(bool)> callback = std::exchange(rewardedCallback, nullptr);
    Debug::LogWarning("[PeloraAds] 激励等待超时");
    if (callback) callback(false);
}

void PeloraAds::ShowRewardedNow(std::function<void(bool)> callback) {
    rewardedShowing = true;
    try {
        rewardedAd.Call("setInteractionListener", std::make_shared<RewardInteractionListener>(callback));
        rewardedAd.Call("showAd", activity);
        ++rewardedShown;
        Info("激励展示");
    } catch (const std::exception& e) {
        Debug::LogWarning("[PeloraAds] 激励展示异常: " + MessageOf(e));
        rewardedShowing = false;
        rewardedLoaded = false;
        if (callback) callback(false);
    }
}

void PeloraAds::OnRewardedClosed(RewardInteractionListener& listener) {
    const bool earned = std::exchange(rewardEarned, false);
    rewardedLoaded = false;
    rewardedShowing = false;
    if (rewardedAd) rewardedAd.Call("destroy");
    rewardedAd = nullptr;
    if (auto callback = std::exchange(listener.callback, nullptr)) callback(earned);
    RequestRewardedLoad();
}

void PeloraAds::OnRewardedError(RewardInteractionListener& listener) {
    Debug::LogWarning("[PeloraAds] 激励播放错误");
    rewardEarned = false;
    rewardedLoaded = false;
    rewardedShowing = false;
    if (auto callback = std::exchange(listener.callback, nullptr)) callback(false);
}

// ---- interstitial --------------------------------------------------------------------------------------

void PeloraAds::ShowInterstitial() {
    if (!IsConfigured() || !PrivacyAccepted() || !sdkReady) {
        Debug::Log("[PeloraAds] 插屏跳过（未配置/未同意/未初始化）");
        return;
    }
    if (rewardedShowing || interstitialShowing) {
        Debug::Log("[PeloraAds] 已有广告在展示，插屏跳过");
        return;
    }
    if (interstitialLoaded && interstitialAd) {
        ShowInterstitialNow();
        return;
    }
    if (!interstitialLoading) RequestInterstitialLoad();
    Run(InterstitialWait());
}

engine::Routine PeloraAds::InterstitialWait() {
    float elapsed = 0.f;
    do {
        if (interstitialShowing) co_return;  // another wait has shown it
        if (interstitialLoaded && interstitialAd && !rewardedShowing) {
            ShowInterstitialNow();
            co_return;
        }
        co_await engine::WaitForSecondsRealtime(WAIT_STEP_SECONDS);
        elapsed += WAIT_STEP_SECONDS;
    } while (elapsed < SHOW_WAIT_SECONDS);
    Debug::LogWarning("[PeloraAds] 插屏等待超时，跳过");
}

void PeloraAds::ShowInterstitialNow() {
    interstitialShowing = true;
    try {
        interstitialAd.Call("setInteractionListener", std::make_shared<InterstitialInteractionListener>());
        interstitialAd.Call("showAd", activity);
        Info("插屏展示");
    } catch (const std::exception& e) {
        Debug::LogWarning("[PeloraAds] 插屏展示异常: " + MessageOf(e));
        interstitialShowing = false;
        interstitialLoaded = false;
    }
}

void PeloraAds::OnInterstitialClosed() {
    interstitialLoaded = false;
    interstitialShowing = false;
    if (interstitialAd) interstitialAd.Call("destroy");
    interstitialAd = nullptr;
    RequestInterstitialLoad();
}

// ---- driver and keep-alive ----------------------------------------------------------------------------

void PeloraAds::RunOnMainThread(std::function<void()> action) { MainThreadActions().enqueue(std::move(action)); }

void PeloraAds::DrainAndTick() {
    // Until the queue is empty, including what arrives meanwhile.
    for (std::function<void()> action; MainThreadActions().try_dequeue(action);) {
        try {
            action();
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
        action = nullptr;
    }
    Tick();
}

void PeloraAds::Tick() {
    if (!IsConfigured()) return;
    const float now = engine::Time::realtimeSinceStartup();
    if (now - lastKeepAlive < KEEP_ALIVE_SECONDS) return;
    lastKeepAlive = now;
    if (PrivacyAccepted() && !sdkReady && !initStarted) {
        Debug::Log("[PeloraAds] 巡检：补初始化 SDK");
        EnsureInitialized();
        return;
    }
    if (!sdkReady) return;
    if (!rewardedLoaded && !rewardedShowing && !rewardedLoading) {
        Debug::Log("[PeloraAds] 巡检：补加载激励广告");
        RequestRewardedLoad();
    }
    if (!interstitialLoaded && !interstitialShowing && !interstitialLoading) {
        Debug::Log("[PeloraAds] 巡检：补加载插屏");
        RequestInterstitialLoad();
    }
}

PeloraAds::PeloraAdDriver* PeloraAds::PeloraAdDriver::Instance() {
    if (PeloraAdDriver* d = instance.get()) return d;
    engine::GameObject* go = engine::CreateGameObject("[PeloraAdDriver]");
    engine::DontDestroyOnLoad(go);
    PeloraAdDriver* d = go->AddComponent<PeloraAdDriver>();
    instance = d;
    return d;
}

PeloraAds::Flags PeloraAds::State() {
    return {sdkReady,           initStarted,        waitingConsent,      rewardedLoaded,   rewardedShowing,
            rewardedLoading,    rewardEarned,       rewardedWaiting,     rewardedRetry,    interstitialLoaded,
            interstitialShowing, interstitialLoading, interstitialRetry, lastKeepAlive};
}

void PeloraAds::Reset() {
    for (std::function<void()> action; MainThreadActions().try_dequeue(action);) {
    }
    context = activity = nullptr;
    sdkReady = initStarted = waitingConsent = false;
    rewardedLoader = rewardedAd = nullptr;
    rewardedLoaded = rewardedShowing = rewardedLoading = rewardEarned = false;
    rewardedRetry = 0;
    rewardedCallback = nullptr;
    interstitialLoader = interstitialAd = nullptr;
    interstitialLoaded = interstitialShowing = interstitialLoading = false;
    interstitialRetry = 0;
    lastKeepAlive = 0.f;
    driver = nullptr;
    PeloraAdDriver::instance = nullptr;
    rewardedWaiting = false;
    ++rewardedWaitToken;
}

}  // namespace game
