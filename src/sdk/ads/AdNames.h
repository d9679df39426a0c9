/*
 * Keeps in one place the class names under which the ad classes are registered and checked, and
 * the numbers passed to failure callbacks. The strings must match what the game asks the Java
 * bridge for, character by character.
 */
#pragma once
// The ad-mediation SDK's Java names and the codes the emulation reports.
#include <cstdint>

namespace sdk::ads {

namespace names {
inline constexpr const char* kSdk = "com.pelora.ad.mediation.zuvanew.ZuvaNewSdk";
// The dollar sign is how Java's binary names mark a nested class, here Builder inside
// ZUVAAdSdkConfig.
inline constexpr const char* kConfigBuilder = "com.pelora.ad.mediation.zuvanew.ZUVAAdSdkConfig$Builder";
inline constexpr const char* kConfig = "com.pelora.ad.mediation.zuvanew.ZUVAAdSdkConfig";
// The game implements this one. The SDK does not register it, but Init refuses a listener that is
// not an instance of it.
inline constexpr const char* kInitListener = "com.pelora.ad.mediation.internal.config.IMediationConfigInitListener";
inline constexpr const char* kLoadConfig = "com.pelora.ad.mediation.ZVAdConfig";
inline constexpr const char* kError = "com.pelora.ad.mediation.ZVAdError";
// What an older adapter reports instead of a ZVAdError: an error without a code field.
inline constexpr const char* kRawError = "com.pelora.ad.mediation.internal.ZVRawError";

// Rewarded and interstitial ads each have a loader, a load listener, an ad and an interaction
// listener. The emulation backs both loaders with one C++ class and both ads with another, so
// these names are what keeps the kinds apart for the game.
inline constexpr const char* kRewardLoader = "com.pelora.ad.mediation.rewardvideoad.ZVAdRewardVideo";
inline constexpr const char* kRewardLoadListener =
    "com.pelora.ad.mediation.rewardvideoad.ZVAdRewardVideo$RewardVideoAdListener";
inline constexpr const char* kRewardAd = "com.pelora.ad.mediation.rewardvideoad.ZVRewardVideoAd";
inline constexpr const char* kRewardInteraction =
    "com.pelora.ad.mediation.rewardvideoad.ZVRewardVideoAd$RewardVideoAdInteractionListener";
inline constexpr const char* kRewardItem = "com.pelora.ad.mediation.rewardvideoad.ZVRewardItem";

inline constexpr const char* kInterstitialLoader =
    "com.pelora.ad.mediation.fullscreeninterstitial.ZVAdFullScreenInterstitial";
inline constexpr const char* kInterstitialLoadListener =
    "com.pelora.ad.mediation.fullscreeninterstitial.ZVAdFullScreenInterstitial$FullScreenInterstitialAdListener";
inline constexpr const char* kInterstitialAd = "com.pelora.ad.mediation.fullscreeninterstitial.ZVFullScreenInterstitialAd";
inline constexpr const char* kInterstitialInteraction =
    "com.pelora.ad.mediation.fullscreeninterstitial.ZVFullScreenInterstitialAd$"
    "FullScreenInterstitialAdInteractionListener";
}  // namespace names

// Codes of init failures, load errors and playback errors.
namespace codes {
// Init treats 0 as success, so no failure code may be 0.
inline constexpr int32_t kNoNetwork = -8;
inline constexpr int32_t kNoFill = 20001;
inline constexpr int32_t kRenderFailed = 30001;
inline constexpr int32_t kPlaybackFailed = 30002;
inline constexpr int32_t kBadAppId = 40001;
inline constexpr int32_t kInitRefused = 40002;
inline constexpr int32_t kBadPlacement = 40003;
inline constexpr int32_t kNotInitialised = 40004;
}  // namespace codes

}  // namespace sdk::ads
