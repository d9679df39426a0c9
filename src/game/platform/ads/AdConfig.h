#pragma once
#include <string>

namespace game {

// The ad configuration values the ad bridge is built with: the publisher's application id (19
// decimal digits) and the two placement ids (32 lowercase hexadecimal characters). An application
// id that is empty or starts with "TODO" switches advertising off (PeloraAds::IsConfigured).
struct AdConfig {
    std::string appId;
    std::string rewardedPlacementId;
    std::string interstitialPlacementId;

    // The values a release is built with.
    static AdConfig Publisher() {
        return {"5208391746023158417", "3f9c2a7e6b1d4c58a0e7f21b9d6c4e83", "b7e41d09c2f84a6d9e3b5c17a8f20d64"};
    }
    // A build without advertising (`--ads off`): the application id not filled in yet.
    static AdConfig Off() {
        AdConfig c = Publisher();
        c.appId = "TODO: the publisher's application id";
        return c;
    }
};

}  // namespace game
