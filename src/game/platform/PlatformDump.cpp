/*
 * Registers three named callbacks with the dump registry, each building its JSON object when it is
 * called rather than at registration. They capture nothing and look their data up anew, so a dump
 * shows the values of that moment. The two bridges are read through State() snapshots, the ad
 * policy through its shared times and the live AdsControl instance.
 */
#include "game/platform/PlatformDump.h"

#include "engine/automation/DumpRegistry.h"
#include "engine/settings/PlayerPrefs.h"
#include "game/platform/ads/AdsControl.h"
#include "game/platform/ads/PeloraAds.h"
#include "game/platform/gamecenter/PeloraJointSdk.h"

namespace game {

void RegisterPlatformDump() {
    using engine::DumpRegistry;
    using json = DumpRegistry::json;
    auto& dump = DumpRegistry::Instance();
    dump.Add("ads", [] {
        // One snapshot feeds all the flag fields below, so they belong to the same moment.
        const PeloraAds::Flags f = PeloraAds::State();
        // Saved settings held by another program are not read (a read would keep the game from
        // loading them once they are free).
        const bool held = engine::PlayerPrefs::Status().state == engine::SettingsStore::State::Waiting;
        // While the settings are held, privacyAccepted is written as an empty json value instead
        // of false, which keeps "unknown" apart from "not accepted".
        return json{{"configured", PeloraAds::IsConfigured()},
                    {"privacyAccepted", held ? json() : json(PeloraAds::PrivacyAccepted())},
                    {"sdkReady", f.sdkReady},
                    {"initStarted", f.initStarted},
                    {"waitingConsent", f.waitingConsent},
                    {"rewarded",
                     {{"loaded", f.rewardedLoaded},
                      {"showing", f.rewardedShowing},
                      {"loading", f.rewardedLoading},
                      {"retry", f.rewardedRetry},
                      {"waiting", f.rewardedWaiting},
                      {"earned", f.rewardEarned}}},
                    {"interstitial",
                     {{"loaded", f.interstitialLoaded},
                      {"showing", f.interstitialShowing},
                      {"loading", f.interstitialLoading},
                      {"retry", f.interstitialRetry}}},
                    {"lastKeepAlive", DumpRegistry::Float(f.lastKeepAlive)}};
    });
    dump.Add("adsControl", [] {
        json paid = json::object();
        // With no live instance the object stays empty, which differs from an instance that has
        // paid nothing: that one lists every type with a zero.
        if (const AdsControl* ads = AdsControl::instance)
            for (int t = 0; t < static_cast<int>(ads->rewardsPaid.size()); ++t)
                paid[AdsControl::Name(static_cast<AdsControl::REWARD_TYPE>(t))] = ads->rewardsPaid[t];
        return json{{"gameStartTime", DumpRegistry::Float(AdsControl::gameStartTime)},
                    {"lastInterstitialTime", DumpRegistry::Float(AdsControl::lastInterstitialTime)},
                    {"rewardsPaid", paid}};
    });
    dump.Add("pelJoint", [] {
        const PeloraJointSdk::Flags f = PeloraJointSdk::State();
        return json{{"consentReported", f.consentReported},
                    {"loggingIn", f.loggingIn},
                    {"exitShowing", f.exitShowing},
                    {"isLoggedIn", f.isLoggedIn}};
    });
}

}  // namespace game
