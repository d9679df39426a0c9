/*
 * Drives the boost countdown on the scene's own button component and checks its running state, its
 * remaining seconds and the visibility of its text as test time passes. The tests also write the
 * timer directly, which brings a long countdown to its end without waiting it out.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/BoostButton.h"
#include "game/ui/ViewsFixture.h"

namespace game {
namespace {

class BoostButtonTest : public testing::ViewsFixture {
protected:
    BoostButton& Boost() {
        return *engine::FindGameObjectByPath("Canvas/HomeView/BoostButton")->GetComponent<BoostButton>();
    }
    bool TextShown() { return Boost().timerText->gameObject()->activeSelf(); }
};

TEST_F(BoostButtonTest, APressStartsTheCountdownAndAPressWhileItRunsAddsFiveMinutes) {
    EXPECT_FALSE(TextShown()) << "no countdown before a press";
    Boost().ActiveTimer();
    EXPECT_TRUE(Boost().IsActive());
    EXPECT_EQ(Boost().timer, Boost().cowntDownTimer);
    Seconds(10.5);
    EXPECT_TRUE(TextShown());
    // With a 300 second countdown, 289.5 seconds are left: 4 minutes and 49.5 seconds, and the
    // half second is dropped.
    EXPECT_EQ(Boost().timerText->text, "4分 49秒");
    Boost().ActiveTimer();
    EXPECT_NEAR(Boost().timer, Boost().cowntDownTimer - 10.5f + 300.f, 0.05f);
    Boost().timer = 0.5f;  // near its end
    Seconds(1.0);
    EXPECT_FALSE(Boost().IsActive());
    EXPECT_FALSE(TextShown()) << "the text goes when the countdown ends";
    // Half a second was left and a whole one passed, so the timer must stop at exactly 0, not at
    // -0.5.
    EXPECT_EQ(Boost().timer, 0.f);
}

TEST_F(BoostButtonTest, MoreMinutesWithoutACountdownNeitherShowsNorStartsIt) {
    Boost().AddMoreMinutes();
    Seconds(1.0);
    EXPECT_EQ(Boost().timer, 300.f);
    EXPECT_FALSE(Boost().IsActive());
    EXPECT_FALSE(TextShown());
}

}  // namespace
}  // namespace game
