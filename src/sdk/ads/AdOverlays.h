#pragma once
#include <memory>
#include <optional>
#include <string>

#include "sdk/host/Overlay.h"
#include "sdk/host/OverlayStyle.h"

namespace sdk::ads {

class EmulatedAd;

// A rewarded video on screen: it plays for AdNetwork::kRewardedSeconds with a countdown; the reward
// comes only when it has played to its end. A skip button stands in the corner while it plays,
// a close button once it has ended; the back key does nothing until then.
class RewardedVideoOverlay final : public Overlay {
public:
    explicit RewardedVideoOverlay(std::shared_ptr<EmulatedAd> ad);

    std::string_view Kind() const override { return "rewarded"; }
    bool CoversGame() const override { return true; }
    void Update(double now) override;
    void Draw(engine::DrawList& out, double now) const override;

    // What a player or a script does. Each returns an error text, or "" when it was done.
    std::string Watch();  // plays to the end and closes
    std::string Skip();
    std::string CloseNow();
    std::string Fail();
    std::string Click();
    bool ended() const { return ended_; }

    static engine::Rect SkipButton();
    static engine::Rect CloseButton();
    static engine::Rect ActionButton();

private:
    void End();
    double Remaining(double now) const;
    std::shared_ptr<EmulatedAd> ad_;
    std::optional<double> startedAt_;  // the first frame on screen
    bool ended_ = false;
    style::PointerClicks clicks_;
};

// A full-screen interstitial: closable after AdNetwork::kInterstitialCloseAfter, its video over
// after kInterstitialSeconds. A render failure shows the failed page, closable at once.
class InterstitialOverlay final : public Overlay {
public:
    explicit InterstitialOverlay(std::shared_ptr<EmulatedAd> ad);

    std::string_view Kind() const override { return "interstitial"; }
    bool CoversGame() const override { return true; }
    void Update(double now) override;
    void Draw(engine::DrawList& out, double now) const override;

    std::string Watch();  // waits the video out and closes
    std::string Skip();   // closes before the video's end
    std::string CloseNow();
    std::string Fail();
    std::string Click();

    static engine::Rect CloseButton();
    static engine::Rect ActionButton();

private:
    bool Closable() const;
    double Elapsed(double now) const;
    std::shared_ptr<EmulatedAd> ad_;
    std::optional<double> startedAt_;
    double lastNow_ = 0;
    bool videoEnded_ = false;
    bool failed_ = false;
    style::PointerClicks clicks_;
};

}  // namespace sdk::ads
