#pragma once
// The classes of the emulated ad-mediation SDK, as the game's Java bridge sees them.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/java/JavaInstance.h"
#include "engine/java/JavaValue.h"

namespace sdk::ads {

class AdNetwork;
using engine::java::JavaObject;

// ZUVAAdSdkConfig$Builder and what it builds.
class SdkConfig final : public engine::java::JavaInstance {
public:
    explicit SdkConfig(bool debug);
    bool debug;
};

class SdkConfigBuilder final : public engine::java::JavaInstance {
public:
    SdkConfigBuilder();
    JavaObject setDebug(bool debug);
    JavaObject build();

private:
    bool debug_ = false;
};

// ZVAdConfig: what a load is asked for.
class LoadConfig final : public engine::java::JavaInstance {
public:
    LoadConfig();
    bool supportDeeplink = false;
    void setRewardVideoActivity(JavaObject activity);
    void setInsertActivity(JavaObject activity);
    JavaObject activity;
};

// ZVAdError, or the code-less error an older adapter sends.
class AdError final : public engine::java::JavaInstance {
public:
    AdError(const char* className, int32_t code, std::string message);
    int32_t errorCode;
    std::string errorMsg;
};

// ZVRewardItem, handed to onAdReward.
class RewardItem final : public engine::java::JavaInstance {
public:
    RewardItem();
    std::string rewardName = "奖励";
    int32_t rewardAmount = 1;
};

enum class AdKind { Rewarded, Interstitial };

// A rewarded video or an interstitial once loaded: shown once, then destroyed.
class EmulatedAd final : public engine::java::JavaInstance {
public:
    EmulatedAd(std::shared_ptr<AdNetwork> network, AdKind kind);

    void setInteractionListener(JavaObject listener);
    void showAd(JavaObject activity);
    void destroy();

    // What happens on screen (frame thread), reported to the interaction listener.
    void Clicked();
    void VideoEnded();       // rewarded: the reward, then the video's end
    void Skipped();          // closed before the end
    void Closed();
    void PlaybackFailed();   // rewarded: onAdError; interstitial: onAdRenderFail

    AdKind kind() const { return kind_; }
    bool destroyed() const { return state_ == State::Destroyed; }

private:
    enum class State { Ready, Showing, Shown, Destroyed };
    void Tell(const char* method);
    std::shared_ptr<AdNetwork> network_;
    AdKind kind_;
    State state_ = State::Ready;
    JavaObject listener_;
};

// ZVAdRewardVideo and ZVAdFullScreenInterstitial: one placement's loader.
class AdLoader final : public engine::java::JavaInstance {
public:
    AdLoader(std::shared_ptr<AdNetwork> network, AdKind kind, JavaObject context, std::string placementId);

    void onCreate();
    void load(JavaObject config, JavaObject listener);
    void onDestroy();

private:
    enum class State { New, Created, Destroyed };
    void Deliver(JavaObject listener, bool loaded, int32_t code, const char* why);
    std::shared_ptr<AdNetwork> network_;
    AdKind kind_;
    std::string placementId_;
    State state_ = State::New;
    // A report on its way when the loader is destroyed is dropped; it is read on the worker.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::shared_ptr<std::atomic<bool>> loading_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace sdk::ads
