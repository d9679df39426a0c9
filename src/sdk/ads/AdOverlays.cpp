/*
 * Draws the two full-screen ads and turns time, clicks and script commands into calls on the
 * EmulatedAd they show. Update() starts the clock on its first call, ends the video when its time
 * is up and then handles input; Draw() paints from the same state without changing it. Buttons and
 * scripts share the same methods, which tell the ad first and then close the overlay where the
 * action ends it. The rewarded video pays out through End() alone, while the interstitial may be
 * closed after a wait and has a failed page.
 */
#include "sdk/ads/AdOverlays.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/input/Input.h"
#include "sdk/ads/AdNetwork.h"
#include "sdk/ads/AdObjects.h"

namespace sdk::ads {

namespace {

using engine::Color;
using engine::DrawList;
using engine::Rect;
namespace st = style;

// The advertised product: a made-up game of another studio, as ad networks serve.
constexpr const char* kProduct = "星际矿工：无限挖掘";
constexpr const char* kProductLine = "★★★★★ 4.8 · 1000万+下载";
constexpr const char* kRating = "★★★★★ 4.8";

// A video that moves: a slow colour sweep with drifting shapes, so a screenshot and a person can
// tell it plays.
void DrawVideo(DrawList& out, Rect area, double t) {
    // Shapes drift past the edges of the area, so drawing is clipped to it; the matching PopClip()
    // must stay at the end.
    out.PushClip(area);
    // The phase runs from 0 to 1 every 12 seconds and feeds one full sine wave, so the colour has
    // no jump when it restarts. At t = 3 the phase is 0.25 and the mix is 1, the second colour; at
    // t = 9 it is 0, the first.
    const float phase = static_cast<float>(std::fmod(t, 12.0) / 12.0);
    const Color a = Color::Lerp(Color::FromHexRGB(0x241a5e), Color::FromHexRGB(0x0f4c75), 0.5f + 0.5f * std::sin(phase * 6.2832f));
    st::Fill(out, area, a);
    for (int i = 0; i < 6; ++i) {
        const float fi = static_cast<float>(i);
        // Each circle has its own start and speed and wraps over the width plus 200, shifted left
        // by 100, so it leaves and enters beyond the edges. For i = 2, t = 10 and a width of 568:
        // 274 + 640 = 914, which wraps at 768 to 146 and lands at x offset 46.
        const float x = area.x + std::fmod(fi * 137.f + static_cast<float>(t) * (40.f + fi * 12.f), area.width + 200.f) - 100.f;
        const float y = area.y + area.height * (0.18f + 0.11f * fi) + 30.f * std::sin(static_cast<float>(t) * 1.3f + fi);
        const float r = 40.f + 18.f * fi;
        st::Circle(out, Rect(x - r, y - r, 2 * r, 2 * r), Color(1.f, 0.85f - 0.1f * fi, 0.3f + 0.1f * fi, 0.18f));
    }
    st::Label(out, Rect(area.x, area.y + area.height * 0.36f, area.width, 90), "挖到就是赚到", 64.f, Color::White());
    st::Label(out, Rect(area.x, area.y + area.height * 0.36f + 96, area.width, 50), "开局送 1000 钻石", 34.f,
              Color(1.f, 1.f, 1.f, 0.8f));
    out.PopClip();
}

void DrawBadge(DrawList& out, Rect r) {
    st::Pill(out, r, Color(0, 0, 0, 0.45f));
    st::Label(out, r, "广告", 22.f, Color(1, 1, 1, 0.9f));
}

// The close button; `countdown` seconds left before it closes shows instead of the mark.
void DrawCloseCircle(DrawList& out, Rect r, int countdown = 0) {
    st::Circle(out, r, Color(0, 0, 0, 0.55f));
    if (countdown > 0) st::Label(out, r, std::to_string(countdown), 30.f, Color::White());
    else st::Cross(out, r, Color::White());
}

}  // namespace

// ---- rewarded video --------------------------------------------------------------------------

RewardedVideoOverlay::RewardedVideoOverlay(std::shared_ptr<EmulatedAd> ad) : ad_(std::move(ad)) {}

// Overlaps CloseButton(): both cover x 626 to 690 around y 48 to 104. Update() tests one or the
// other depending on ended_, so a click there has one meaning.
Rect RewardedVideoOverlay::SkipButton() { return Rect(560, 48, 130, 56); }
Rect RewardedVideoOverlay::CloseButton() { return Rect(626, 44, 64, 64); }
Rect RewardedVideoOverlay::ActionButton() { return Rect(452, 1128, 236, 88); }

// Gives the full length before the first Update() and stops at 0, so a late frame cannot produce a
// negative countdown.
double RewardedVideoOverlay::Remaining(double now) const {
    if (!startedAt_) return AdNetwork::kRewardedSeconds;
    return std::max(0.0, AdNetwork::kRewardedSeconds - (now - *startedAt_));
}

void RewardedVideoOverlay::Update(double now) {
    if (!startedAt_) startedAt_ = now;
    // Comes before the input, so in the frame where the time runs out a click already counts for
    // the close button and can no longer skip.
    if (!ended_ && Remaining(now) <= 0.0) End();
    clicks_.Update();
    if (!ended_ && clicks_.Clicked(SkipButton())) Skip();
    else if (ended_ && (clicks_.Clicked(CloseButton()) || engine::Input::Raw::GetKeyDown(engine::KeyCode::Escape))) CloseNow();
    else if (clicks_.Clicked(ActionButton())) Click();
}

// The one place that leads to the reward. Both callers test ended_ first, which keeps the reward
// from being paid twice.
void RewardedVideoOverlay::End() {
    ended_ = true;
    ad_->VideoEnded();
}

// Jumps to the end without waiting. End() must come first, because CloseNow() refuses while the
// video is still running.
std::string RewardedVideoOverlay::Watch() {
    if (closed()) return "the video has been closed";
    if (!ended_) End();
    return CloseNow();
}

// Closes without End(), so the listener hears of the skip and the closing but gets no reward.
std::string RewardedVideoOverlay::Skip() {
    if (closed()) return "the video has been closed";
    if (ended_) return "the video has ended and can only be closed (sdk ad.close)";
    ad_->Skipped();
    Close();
    return {};
}

std::string RewardedVideoOverlay::CloseNow() {
    if (closed()) return "the video has been closed";
    if (!ended_) return "the close button shows once the video has ended (sdk ad.watch plays it to the end, sdk ad.skip skips it)";
    ad_->Closed();
    Close();
    return {};
}

// Allowed before and after the end. PlaybackFailed() settles the ad's state itself, so Closed() is
// not called here.
std::string RewardedVideoOverlay::Fail() {
    if (closed()) return "the video has been closed";
    ad_->PlaybackFailed();
    Close();
    return {};
}

// Reports the click and nothing else; the video plays on and the overlay stays open.
std::string RewardedVideoOverlay::Click() {
    ad_->Clicked();
    return {};
}

void RewardedVideoOverlay::Draw(DrawList& out, double now) const {
    const double t = startedAt_ ? now - *startedAt_ : 0.0;
    st::Fill(out, Rect(0, 0, st::kScreenW, st::kScreenH), Color::Black());
    DrawVideo(out, Rect(0, 160, st::kScreenW, 900), t);

    const double left = Remaining(now);
    const Rect count(30, 48, 300, 56);
    st::Pill(out, count, Color(1, 1, 1, 0.16f));
    // Rounded up, so 0.2 seconds left still reads 1 and the countdown does not show 0 while time
    // remains.
    st::Label(out, count, ended_ ? "已获得奖励" : fmt::format("{} 秒后获得奖励", static_cast<int>(std::ceil(left))), 26.f,
              Color::White());
    if (ended_) {
        DrawCloseCircle(out, CloseButton());
    } else {
        st::Pill(out, SkipButton(), Color(1, 1, 1, 0.16f));
        st::Label(out, SkipButton(), "跳过", 26.f, Color::White());
    }
    // Played part of the video.
    const float played = static_cast<float>(1.0 - left / AdNetwork::kRewardedSeconds);
    st::Fill(out, Rect(0, 1056, st::kScreenW, 4), Color(1, 1, 1, 0.25f));
    st::Fill(out, Rect(0, 1056, st::kScreenW * played, 4), Color::White());

    // The product bar at the foot.
    st::Fill(out, Rect(0, 1080, st::kScreenW, 200), Color::FromHexRGB(0x111111));
    st::Card(out, Rect(32, 1118, 108, 108), Color::FromHexRGB(0xf9a825));
    st::Label(out, Rect(32, 1118, 108, 108), "矿", 56.f, Color::White());
    st::Label(out, Rect(160, 1124, 290, 48), kProduct, 28.f, Color::White(), engine::TextAlign::Left);
    st::Label(out, Rect(160, 1174, 290, 40), kRating, 22.f, Color(1, 1, 1, 0.7f), engine::TextAlign::Left);
    st::Button(out, ActionButton(), "立即下载", st::ButtonKind::Primary);
    // Drawn after the video, because it lies on top of it: y 1000 to 1036 falls inside the video's
    // 160 to 1060.
    DrawBadge(out, Rect(30, 1000, 80, 36));
}

// ---- interstitial ----------------------------------------------------------------------------

namespace {
constexpr Rect kCard(60, 190, 600, 900);
}

InterstitialOverlay::InterstitialOverlay(std::shared_ptr<EmulatedAd> ad) : ad_(std::move(ad)) {}

// Placed relative to the card, so it follows when kCard changes. With the present card it is at x
// 584, y 206.
Rect InterstitialOverlay::CloseButton() { return Rect(kCard.x + kCard.width - 76, kCard.y + 16, 60, 60); }
Rect InterstitialOverlay::ActionButton() { return Rect(kCard.x + 100, kCard.y + kCard.height - 130, 400, 92); }

double InterstitialOverlay::Elapsed(double now) const { return startedAt_ ? now - *startedAt_ : 0.0; }

// Has no time argument, so it uses the time of the last Update(). A script that acts between
// frames is judged by that frame, and before the first one the elapsed time is 0.
bool InterstitialOverlay::Closable() const { return failed_ || Elapsed(lastNow_) >= AdNetwork::kInterstitialCloseAfter; }

void InterstitialOverlay::Update(double now) {
    if (!startedAt_) startedAt_ = now;
    lastNow_ = now;
    // videoEnded_ makes the report happen once, and a failed interstitial does not report the end
    // of a video.
    if (!failed_ && !videoEnded_ && Elapsed(now) >= AdNetwork::kInterstitialSeconds) {
        videoEnded_ = true;
        ad_->VideoEnded();
    }
    clicks_.Update();
    if (Closable() && (clicks_.Clicked(CloseButton()) || engine::Input::Raw::GetKeyDown(engine::KeyCode::Escape))) CloseNow();
    else if (!failed_ && clicks_.Clicked(ActionButton())) Click();
}

// Counts the video as played at once, without waiting for the close button, and reports its end if
// that has not happened yet.
std::string InterstitialOverlay::Watch() {
    if (failed_) return "the interstitial failed to render; close it with sdk ad.close";
    if (!videoEnded_) {
        videoEnded_ = true;
        ad_->VideoEnded();
    }
    ad_->Closed();
    Close();
    return {};
}

std::string InterstitialOverlay::Skip() {
    if (failed_) return "the interstitial failed to render; close it with sdk ad.close";
    if (videoEnded_) return "the interstitial's video has ended; close it with sdk ad.close";
    ad_->Skipped();
    Close();
    return {};
}

// Serves the close button, the back key and scripts. Closing while the video still runs counts as
// a skip, which sends onAdVideoSkipped before onAdClosed; after the end or a render failure it is
// a plain close.
std::string InterstitialOverlay::CloseNow() {
    if (!Closable())
        return fmt::format("the close button shows {:g} s after the interstitial opened", AdNetwork::kInterstitialCloseAfter);
    if (!failed_ && !videoEnded_) ad_->Skipped();
    else ad_->Closed();
    Close();
    return {};
}

// Unlike the rewarded video, the overlay stays open: Draw() switches to the error page, and
// Closable() is true from now on, whatever the time.
std::string InterstitialOverlay::Fail() {
    if (failed_) return "the interstitial has already failed to render";
    failed_ = true;
    ad_->PlaybackFailed();
    return {};
}

std::string InterstitialOverlay::Click() {
    if (failed_) return "the interstitial failed to render";
    ad_->Clicked();
    return {};
}

void InterstitialOverlay::Draw(DrawList& out, double now) const {
    st::Dim(out, 0.65f);
    if (failed_) {
        st::Card(out, kCard, Color::FromHexRGB(0xf1f3f4));
        st::Label(out, Rect(kCard.x, kCard.y + 380, kCard.width, 60), "广告加载失败", 36.f, st::kInkSoft);
        st::Label(out, Rect(kCard.x, kCard.y + 440, kCard.width, 50), "请关闭后继续", 26.f, st::kInkSoft);
        DrawCloseCircle(out, CloseButton());
        return;
    }
    st::Card(out, kCard);
    DrawVideo(out, Rect(kCard.x + 16, kCard.y + 16, kCard.width - 32, 560), Elapsed(now));
    st::Label(out, Rect(kCard.x + 40, kCard.y + 610, kCard.width - 80, 60), kProduct, 36.f, st::kInk);
    st::Label(out, Rect(kCard.x + 40, kCard.y + 672, kCard.width - 80, 44), kProductLine, 24.f, st::kInkSoft);
    st::Button(out, ActionButton(), "立即下载", st::ButtonKind::Primary);
    DrawBadge(out, Rect(kCard.x + 24, kCard.y + 528, 80, 36));
    const double wait = AdNetwork::kInterstitialCloseAfter - Elapsed(now);
    // The wait is rounded up, so 1.2 seconds show as 2; at 0 the circle shows the cross instead.
    DrawCloseCircle(out, CloseButton(), wait > 0 ? static_cast<int>(std::ceil(wait)) : 0);
}

}  // namespace sdk::ads
