/*
 * Emulates loading and showing an ad. A loader goes through onCreate(), load() and onDestroy();
 * load() settles the outcome at once, and Deliver() schedules the listener call that hands over an
 * EmulatedAd or an error. showAd() puts the ad on screen through an overlay that shares ownership
 * of it, and what happens there comes back through methods such as VideoEnded() and Closed(),
 * which turn it into reports to the interaction listener. A wrong argument type or call order
 * throws a JavaException, while a failed load goes to the load listener.
 */
#include "sdk/ads/AdObjects.h"

#include <cctype>

#include "engine/java/JavaException.h"
#include "engine/java/JavaRegistry.h"
#include "sdk/ads/AdNames.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdOverlays.h"

namespace sdk::ads {

namespace {

using engine::java::JavaException;

[[noreturn]] void IllegalState(std::string message) {
    throw JavaException(std::string(engine::java::kIllegalState), std::move(message));
}

void RequireActivity(const JavaObject& activity, const char* method) {
    if (!activity.IsInstanceOf(engine::java::JavaRegistry::kActivityClass))
        throw JavaException(std::string(engine::java::kIllegalArgument),
                            std::string(method) + " needs an Activity, got " + activity.ClassName());
}

// Null passes, so a listener can be cleared or left out; a non-null object of another type raises
// the cast error.
void RequireListener(const JavaObject& listener, const char* interfaceName) {
    if (!listener.IsNull() && !listener.IsInstanceOf(interfaceName))
        throw JavaException(std::string(engine::java::kClassCast),
                            listener.ClassName() + " cannot be cast to " + interfaceName);
}

// Accepts exactly 32 characters from 0-9 and a-f: 31 characters, or an uppercase 'A', make the id
// invalid.
bool IsPlacementId(const std::string& id) {
    if (id.size() != 32) return false;
    // Where char is signed, a byte above 127 would reach isdigit() as a negative value, which is
    // undefined; the cast prevents that.
    for (char c : id)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

}  // namespace

SdkConfig::SdkConfig(bool debug) : JavaInstance(names::kConfig), debug(debug) {}

SdkConfigBuilder::SdkConfigBuilder() : JavaInstance(names::kConfigBuilder) {}

// Returns this same builder, not a copy, so that calls can be chained. The builder must already be
// owned by a shared_ptr for shared_from_this() to work.
JavaObject SdkConfigBuilder::setDebug(bool debug) {
    debug_ = debug;
    return JavaObject(shared_from_this());
}

// Each call makes a separate config from the current flag, so a later setDebug() does not change
// one already built.
JavaObject SdkConfigBuilder::build() { return JavaObject(std::make_shared<SdkConfig>(debug_)); }

LoadConfig::LoadConfig() : JavaInstance(names::kLoadConfig) {}

void LoadConfig::setRewardVideoActivity(JavaObject a) {
    RequireActivity(a, "setRewardVideoActivity");
    activity = std::move(a);
}

// Writes the same field as setRewardVideoActivity(), so the later of the two calls wins. A
// rejected object leaves the earlier activity in place.
void LoadConfig::setInsertActivity(JavaObject a) {
    RequireActivity(a, "setInsertActivity");
    activity = std::move(a);
}

AdError::AdError(const char* className, int32_t code, std::string message)
    : JavaInstance(className), errorCode(code), errorMsg(std::move(message)) {}

RewardItem::RewardItem() : JavaInstance(names::kRewardItem) {}

// ---- ads -------------------------------------------------------------------------------------

EmulatedAd::EmulatedAd(std::shared_ptr<AdNetwork> network, AdKind kind)
    : JavaInstance(kind == AdKind::Rewarded ? names::kRewardAd : names::kInterstitialAd),
      network_(std::move(network)),
      kind_(kind) {}

void EmulatedAd::setInteractionListener(JavaObject listener) {
    RequireListener(listener, kind_ == AdKind::Rewarded ? names::kRewardInteraction : names::kInterstitialInteraction);
    listener_ = std::move(listener);
}

// An ad can be shown once: nothing leads back to Ready, so a second call throws even after the
// first showing has closed. The checks come before any change, so a refused call leaves the ad as
// it was and it can be shown later, for instance when the other ad has gone.
void EmulatedAd::showAd(JavaObject activity) {
    RequireActivity(activity, "showAd");
    if (state_ == State::Destroyed) IllegalState("the ad has been destroyed");
    if (state_ != State::Ready) IllegalState("the ad has already been shown");
    if (network_->AdOnScreen()) IllegalState("another ad is on screen");
    state_ = State::Showing;
    // shared_from_this() yields a pointer to the base class, and the overlays take an EmulatedAd.
    // The shared pointer keeps the ad alive while its overlay exists, even if the game lets go of
    // it.
    auto self = std::static_pointer_cast<EmulatedAd>(shared_from_this());
    if (kind_ == AdKind::Rewarded) network_->Show(std::make_shared<RewardedVideoOverlay>(self));
    else network_->Show(std::make_shared<InterstitialOverlay>(self));
    Tell("onAdShown");
}

// Allowed in every state and harmless to repeat. It changes the ad only and does not close an
// overlay that is showing it.
void EmulatedAd::destroy() {
    state_ = State::Destroyed;
    listener_ = nullptr;
}

void EmulatedAd::Tell(const char* method) {
    network_->Report(0.0, listener_, method, {JavaObject(shared_from_this())});
}

void EmulatedAd::Clicked() { Tell("onAdClicked"); }

// The state stays Showing here, because the end of the video is not the end of the showing;
// Closed() makes that step.
void EmulatedAd::VideoEnded() {
    if (kind_ == AdKind::Rewarded) {
        network_->Report(0.0, listener_, "onAdReward",
                         {JavaObject(shared_from_this()), JavaObject(std::make_shared<RewardItem>())});
    }
    Tell("onAdVideoComplete");
}

// Sends two reports, onAdVideoSkipped and then onAdClosed, so a caller must not call Closed() as
// well.
void EmulatedAd::Skipped() {
    Tell("onAdVideoSkipped");
    Closed();
}

void EmulatedAd::Closed() {
    // The test keeps a destroyed ad destroyed: without it, destroy() during the showing would be
    // undone when the overlay closes.
    if (state_ == State::Showing) state_ = State::Shown;
    Tell("onAdClosed");
}

// A failed rewarded video gets no onAdClosed from its overlay, so its showing ends here. A failed
// interstitial stays on screen with an error page and leaves Showing later, through Closed().
void EmulatedAd::PlaybackFailed() {
    if (kind_ == AdKind::Rewarded) {
        if (state_ == State::Showing) state_ = State::Shown;
        network_->Report(0.0, listener_, "onAdError",
                         {JavaObject(shared_from_this()), network_->MakeError(codes::kPlaybackFailed, "video playback failed")});
    } else {
        network_->Report(0.0, listener_, "onAdRenderFail",
                         {JavaObject(shared_from_this()), codes::kRenderFailed, std::string("render failed")});
    }
}

// ---- loaders ---------------------------------------------------------------------------------

AdLoader::AdLoader(std::shared_ptr<AdNetwork> network, AdKind kind, JavaObject context, std::string placementId)
    : JavaInstance(kind == AdKind::Rewarded ? names::kRewardLoader : names::kInterstitialLoader),
      network_(std::move(network)),
      kind_(kind),
      placementId_(std::move(placementId)) {
    if (!context.IsInstanceOf("android.content.Context"))
        throw JavaException(std::string(engine::java::kIllegalArgument), "a loader needs a Context, got " + context.ClassName());
}

void AdLoader::onCreate() {
    if (state_ == State::Destroyed) IllegalState("onCreate() after onDestroy()");
    state_ = State::Created;
}

// Final: onCreate() and load() both throw from here on. The cleared flag reaches reports already
// scheduled, since they hold the same atomic.
void AdLoader::onDestroy() {
    state_ = State::Destroyed;
    alive_->store(false, std::memory_order_release);
}

// One load runs at a time. Misuse throws before the loading flag is raised, so it cannot leave the
// loader busy; after that each path goes through Deliver(), whose task lowers the flag. The first
// failing check names the error: a malformed id is reported as such even when the network is down
// too.
void AdLoader::load(JavaObject config, JavaObject listener) {
    if (state_ == State::New) IllegalState("load() before onCreate()");
    if (state_ == State::Destroyed) IllegalState("load() after onDestroy()");
    if (loading_->load(std::memory_order_acquire)) IllegalState("a load is already running on this loader");
    if (!config.IsInstanceOf(names::kLoadConfig))
        throw JavaException(std::string(engine::java::kIllegalArgument), "load needs a ZVAdConfig, got " + config.ClassName());
    RequireListener(listener, kind_ == AdKind::Rewarded ? names::kRewardLoadListener : names::kInterstitialLoadListener);
    loading_->store(true, std::memory_order_release);

    // The outcome is drawn now, on the frame thread, so that it follows from the seed alone.
    if (!IsPlacementId(placementId_)) return Deliver(listener, false, codes::kBadPlacement, "invalid placement id");
    if (network_->initState() != AdNetwork::InitState::Ready)
        return Deliver(listener, false, codes::kNotInitialised, "the SDK is not initialised");
    if (!network_->networkUp()) return Deliver(listener, false, codes::kNoNetwork, "no network");
    if (!network_->switches.fill) return Deliver(listener, false, codes::kNoFill, "no fill");
    Deliver(listener, true, 0, "");
}

// A success takes 0.4 to 1.6 and a failure 0.2 to 1.0 as the bounds of its delay. The code and
// text are used for errors and ignored when loaded is true.
void AdLoader::Deliver(JavaObject listener, bool loaded, int32_t code, const char* why) {
    const bool rewarded = kind_ == AdKind::Rewarded;
    const double delay = loaded ? network_->Delay(0.4, 1.6) : network_->Delay(0.2, 1.0);
    const AdNetwork::Quirk quirk = network_->TakeQuirk(loaded);
    // Stays null for the NullAd and NullError quirks, so the listener then gets its usual method
    // with a null argument.
    JavaObject report;
    if (loaded && quirk != AdNetwork::Quirk::NullAd) report = JavaObject(std::make_shared<EmulatedAd>(network_, kind_));
    else if (!loaded && quirk == AdNetwork::Quirk::RawError)
        report = JavaObject(std::make_shared<AdError>(names::kRawError, code, why));
    else if (!loaded && quirk != AdNetwork::Quirk::NullError) report = network_->MakeError(code, why);
    const char* method = loaded ? (rewarded ? "onRewardVideoAdLoaded" : "onFullScreenInterstitialAdLoaded")
                                : (rewarded ? "onRewardVideoAdLoadError" : "onFullScreenInterstitialAdLoadError");
    // The task captures the two shared flags instead of the loader, so it can still run after the
    // loader is gone.
    network_->Schedule(delay, [alive = alive_, loading = loading_, listener, method, report] {
        // Lowered before the listener is called, so that the listener can start the next load from
        // inside its callback. It is lowered for a dropped report too.
        loading->store(false, std::memory_order_release);
        if (!alive->load(std::memory_order_acquire) || listener.IsNull()) return;
        listener.Call(method, report);
    });
}

}  // namespace sdk::ads
