/*
 * Holds the state and services that the ad SDK's Java classes share: the init state, the switches,
 * the seeded delays and the way to the worker and the overlays. Register binds the Java names to
 * C++ objects that keep a shared pointer to this network, and Init moves the state to Running and
 * later, on the worker, to Ready or Failed. Misuse by the caller throws at once, while a failed
 * init is reported to the listener after a delay. Once Shutdown has cleared the worker and overlay
 * pointers, scheduling and showing do nothing.
 */
#include "sdk/ads/AdNetwork.h"

#include <cctype>

#include "engine/automation/SdkActions.h"
#include "engine/java/JavaBridge.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaRegistry.h"
#include "sdk/ads/AdNames.h"
#include "sdk/ads/AdObjects.h"
#include "sdk/ads/AdOverlays.h"
#include "sdk/host/Overlay.h"
#include "sdk/host/SdkWorker.h"

namespace sdk::ads {

namespace {

using engine::java::JavaException;
using engine::java::JavaObject;
using engine::java::JavaRegistry;

// True for exactly 19 decimal digits. The cast to unsigned char is needed because isdigit is
// undefined for negative char values.
bool IsAppId(const std::string& id) {
    if (id.size() != 19) return false;
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

const char* InitStateName(AdNetwork::InitState s) {
    switch (s) {
        case AdNetwork::InitState::None: return "none";
        case AdNetwork::InitState::Running: return "running";
        case AdNetwork::InitState::Ready: return "ready";
        case AdNetwork::InitState::Failed: return "failed";
    }
    return "?";
}

// Unregister walks this list, so a class added in Register needs its name here too, or it stays in
// the registry after the SDK is gone.
constexpr const char* kClassNames[] = {names::kSdk,           names::kConfigBuilder,       names::kConfig,
                             names::kLoadConfig,    names::kError,               names::kRawError,
                             names::kRewardLoader,  names::kRewardAd,            names::kRewardItem,
                             names::kInterstitialLoader, names::kInterstitialAd};

constexpr const char* kActionNames[] = {"ad.watch", "ad.skip", "ad.close", "ad.error", "ad.click",
                              "ad.fill",  "ad.init", "ad.quirk"};

}  // namespace

AdNetwork::AdNetwork(SdkWorker& worker, OverlayHost& overlays, const bool& networkUp, uint32_t seed)
    : worker_(&worker), overlays_(&overlays), networkUp_(networkUp), rng_(seed) {}

void AdNetwork::Register(JavaRegistry& registry) {
    // The lambdas below hold this pointer, so the registry itself keeps the network alive until
    // Unregister. It also means the network must already be owned by a shared_ptr, which rules out
    // calling Register from the constructor.
    std::shared_ptr<AdNetwork> self = shared_from_this();
    registry.Class<SdkConfigBuilder>(names::kConfigBuilder)
        .Constructor([] { return std::make_shared<SdkConfigBuilder>(); })
        .Method("setDebug", &SdkConfigBuilder::setDebug)
        .Method("build", &SdkConfigBuilder::build);
    registry.Class<SdkConfig>(names::kConfig);
    registry.Class<engine::java::JavaInstance>(names::kSdk)
        .Static("init", [self](JavaObject context, std::string appId, std::string appName, JavaObject config,
                               JavaObject listener) {
            self->Init(std::move(context), std::move(appId), std::move(appName), std::move(config), std::move(listener));
        });
    registry.Class<LoadConfig>(names::kLoadConfig)
        .Constructor([] { return std::make_shared<LoadConfig>(); })
        .Field("supportDeeplink", &LoadConfig::supportDeeplink)
        .Method("setRewardVideoActivity", &LoadConfig::setRewardVideoActivity)
        .Method("setInsertActivity", &LoadConfig::setInsertActivity);
    registry.Class<AdError>(names::kError).Field("errorCode", &AdError::errorCode).Field("errorMsg", &AdError::errorMsg);
    // The same C++ type as kError but with no fields bound, so under this name the game finds
    // neither errorCode nor errorMsg.
    registry.Class<AdError>(names::kRawError);
    registry.Class<RewardItem>(names::kRewardItem)
        .Field("rewardName", &RewardItem::rewardName)
        .Field("rewardAmount", &RewardItem::rewardAmount);
    // Both ad kinds run on the same two C++ classes; only the Java names and the captured kind
    // differ.
    for (AdKind kind : {AdKind::Rewarded, AdKind::Interstitial}) {
        const bool rewarded = kind == AdKind::Rewarded;
        registry.Class<AdLoader>(rewarded ? names::kRewardLoader : names::kInterstitialLoader)
            .Constructor([self, kind](JavaObject context, std::string placementId) {
                return std::make_shared<AdLoader>(self, kind, std::move(context), std::move(placementId));
            })
            .Method("onCreate", &AdLoader::onCreate)
            .Method("load", &AdLoader::load)
            .Method("onDestroy", &AdLoader::onDestroy);
        registry.Class<EmulatedAd>(rewarded ? names::kRewardAd : names::kInterstitialAd)
            .Method("setInteractionListener", &EmulatedAd::setInteractionListener)
            .Method("showAd", &EmulatedAd::showAd)
            .Method("destroy", &EmulatedAd::destroy);
    }
}

void AdNetwork::Unregister(JavaRegistry& registry) {
    for (const char* name : kClassNames) registry.Remove(name);
}

void AdNetwork::Shutdown() {
    worker_ = nullptr;
    overlays_ = nullptr;
}

bool AdNetwork::AdOnScreen() const {
    return overlays_ && (overlays_->Find<RewardedVideoOverlay>() || overlays_->Find<InterstitialOverlay>());
}

nlohmann::ordered_json AdNetwork::DumpState() const {
    return {{"init", InitStateName(initState())}, {"fill", switches.fill}, {"initFails", switches.initFails}};
}

// The argument types and the state are checked first, and a failure there throws before anything
// has changed. A bad app id, a missing network or a refusal is not thrown but goes to onFailed.
// Only a running init blocks another: after Ready or Failed a new call sets the state back to
// Running.
void AdNetwork::Init(JavaObject context, std::string appId, std::string appName, JavaObject config, JavaObject listener) {
    if (!context.IsInstanceOf("android.content.Context"))
        throw JavaException(std::string(engine::java::kIllegalArgument), "init needs a Context, got " + context.ClassName());
    if (!config.IsInstanceOf(names::kConfig))
        throw JavaException(std::string(engine::java::kIllegalArgument), "init needs a ZUVAAdSdkConfig, got " + config.ClassName());
    if (!listener.IsInstanceOf(names::kInitListener))
        throw JavaException(std::string(engine::java::kClassCast),
                            listener.ClassName() + " cannot be cast to " + names::kInitListener);
    if (initState() == InitState::Running)
        throw JavaException(std::string(engine::java::kIllegalState), "init() is already running");
    (void)appName;
    init_.store(static_cast<int>(InitState::Running), std::memory_order_release);

    int32_t code = 0;
    // The outcome is settled now, not when the report arrives, so a switch flipped during the
    // delay has no effect on this init. The first match wins: a malformed id with the network down
    // reports kBadAppId.
    if (!IsAppId(appId)) code = codes::kBadAppId;
    else if (!networkUp_) code = codes::kNoNetwork;
    else if (switches.initFails) code = codes::kInitRefused;
    Schedule(Delay(0.3, 1.2), [this, self = shared_from_this(), listener, code] {
        // The state is stored before the listener is called, so a listener that starts a load or
        // another init from its callback no longer sees Running. The release store pairs with the
        // acquire load in initState().
        init_.store(static_cast<int>(code == 0 ? InitState::Ready : InitState::Failed), std::memory_order_release);
        if (code == 0) listener.Call("onSuccess");
        else listener.Call("onFailed", code);
    });
}

void AdNetwork::Report(double delay, JavaObject listener, std::string method, std::vector<engine::java::JavaValue> args) {
    // A report without a listener is dropped before it is scheduled.
    if (listener.IsNull()) return;
    Schedule(delay, [listener, method = std::move(method), args = std::move(args)] {
        engine::java::JavaBridge::Current().Call(listener, method, args);
    });
}

void AdNetwork::Schedule(double delay, std::function<void()> work) {
    if (worker_) worker_->After(delay, std::move(work));
}

double AdNetwork::Delay(double lo, double hi) {
    // The draw is made even when fixedDelay replaces it, so the generator advances the same way
    // with and without a fixed delay and later draws stay comparable.
    const double drawn = std::uniform_real_distribution<double>(lo, hi)(rng_);
    return switches.fixedDelay >= 0 ? switches.fixedDelay : drawn;
}

void AdNetwork::Show(std::shared_ptr<Overlay> overlay) {
    if (overlays_) overlays_->Open(std::move(overlay));
}

// NullAd belongs to a successful load, NullError and RawError to a failed one. With NullAd set,
// TakeQuirk(false) returns None and leaves it waiting; the next TakeQuirk(true) returns NullAd and
// resets the switch, so it is used once.
AdNetwork::Quirk AdNetwork::TakeQuirk(bool loaded) {
    const Quirk q = switches.quirk;
    const bool forLoad = q == Quirk::NullAd;
    if (q == Quirk::None || forLoad != loaded) return Quirk::None;
    switches.quirk = Quirk::None;
    return q;
}

JavaObject AdNetwork::MakeError(int32_t code, std::string message) const {
    return JavaObject(std::make_shared<AdError>(names::kError, code, std::move(message)));
}

// ---- automation ------------------------------------------------------------------------------

void AdNetwork::RegisterActions() {
    using Args = std::vector<std::string>;
    // Wraps `act` into an action on the ad that is up. `act` is generic because it has to compile
    // for both overlay types, so each method used below must exist on both. The actions capture a
    // plain `this` and have to be unregistered before the network is destroyed.
    auto onScreen = [this](auto act) {
        return [this, act](const Args& args) -> std::string {
            if (!args.empty()) return "takes no arguments";
            if (!overlays_) return "the ad SDK has shut down";
            std::string error;
            if (auto* r = overlays_->Find<RewardedVideoOverlay>()) error = act(*r);
            else if (auto* i = overlays_->Find<InterstitialOverlay>()) error = act(*i);
            else return "no ad is on screen";
            // The action may have closed the ad, so pruning comes after it; the error text is
            // already a copy and the overlay pointer is not used again.
            overlays_->Prune();
            return error;
        };
    };
    auto& actions = engine::SdkActions::Register;
    actions("ad.watch", onScreen([](auto& ad) { return ad.Watch(); }));
    actions("ad.skip", onScreen([](auto& ad) { return ad.Skip(); }));
    actions("ad.close", onScreen([](auto& ad) { return ad.CloseNow(); }));
    actions("ad.error", onScreen([](auto& ad) { return ad.Fail(); }));
    actions("ad.click", onScreen([](auto& ad) { return ad.Click(); }));
    actions("ad.fill", [this](const Args& args) -> std::string {
        if (args.size() != 1 || (args[0] != "on" && args[0] != "off")) return "usage: sdk ad.fill on|off";
        switches.fill = args[0] == "on";
        return {};
    });
    // Changes only how a later Init ends; the current init state stays as it is.
    actions("ad.init", [this](const Args& args) -> std::string {
        if (args.size() != 1 || (args[0] != "fail" && args[0] != "ok")) return "usage: sdk ad.init fail|ok";
        switches.initFails = args[0] == "fail";
        return {};
    });
    actions("ad.quirk", [this](const Args& args) -> std::string {
        // Setting a quirk replaces one still waiting, and `none` cancels it.
        static const std::pair<const char*, Quirk> kQuirks[] = {
            {"none", Quirk::None}, {"null-ad", Quirk::NullAd}, {"null-error", Quirk::NullError}, {"raw-error", Quirk::RawError}};
        if (args.size() == 1)
            for (auto& [name, q] : kQuirks)
                if (args[0] == name) {
                    switches.quirk = q;
                    return {};
                }
        return "usage: sdk ad.quirk none|null-ad|null-error|raw-error";
    });
}

// kActionNames has to list each action that RegisterActions adds, since a forgotten one would keep
// its pointer to this network.
void AdNetwork::UnregisterActions() {
    for (const char* name : kActionNames) engine::SdkActions::Unregister(name);
}

}  // namespace sdk::ads
