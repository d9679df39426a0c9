// The view framework: fades through the canvas group, the immediate show, the notice's second.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "game/ui/BaseView.h"
#include "game/ui/NotifyView.h"

namespace game {
namespace {

using engine::ui::CanvasGroup;

// A view with nothing of its own, and the home view's kind of show.
class PlainView : public BaseView {
public:
    void Start() override {}
    void Update() override {}
    void InitView() override {}
    void SetLangText() override {}
    // Gives the tests access to the base's ShowNow, which applies the whole shown state at once,
    // with no fade.
    void ShowImmediately() { ShowNow(); }
};

// Runs views on a bare engine with no game scene, stepped by hand at 60 frames a second, so a fade
// of 0.2 s is 12 frames at normal speed.
class ViewFrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The time scale is global, so it is reset before and after each test; a speed of 2 would
        // otherwise halve the fades of the next one.
        engine::Time::SetTimeScale(1.f);
        // The fades are tweens, and this system advances them.
        e.AddSystem(std::make_unique<engine::TweenSystem>());
        view = MakeView<PlainView>("View");
    }
    void TearDown() override { engine::Time::SetTimeScale(1.f); }

    // Builds an object with a canvas group and a view, and joins the two by hand. The group is
    // hidden first, so every view starts at alpha 0 without taking input.
    template <class View>
    View* MakeView(const char* name) {
        engine::GameObject* go = engine::ui::UIFactory::CreateObject(name);
        auto* group = go->AddComponent<CanvasGroup>();
        group->SetVisible(false);
        auto* v = go->AddComponent<View>();
        v->canvasGroup = group;
        return v;
    }
    // Frames covering `seconds` of real time.
    void Seconds(double seconds) { e.StepFrames(static_cast<int>(std::ceil(seconds * 60.0 - 1e-6))); }
    // Shown and Hidden each need all three values, so a view part way through a fade is neither.
    static bool Shown(const CanvasGroup& g) { return g.alpha == 1.f && g.interactable && g.blocksRaycasts; }
    static bool Hidden(const CanvasGroup& g) { return g.alpha == 0.f && !g.interactable && !g.blocksRaycasts; }
    CanvasGroup& Group() { return *view->canvasGroup; }

    engine::Engine e;
    PlainView* view = nullptr;
};

TEST_F(ViewFrameworkTest, AShowFadesInOverAFifthOfASecondAndTakesInputOnlyWhenDone) {
    view->ShowView();
    EXPECT_EQ(Group().alpha, 0.f);
    Seconds(0.1);
    EXPECT_NEAR(Group().alpha, 0.5f, 0.05f) << "a linear fade is half way at half time";
    EXPECT_FALSE(Group().interactable);
    EXPECT_FALSE(view->isShow);
    // 0.12 s rounds up to 8 frames, 14 in all with the 6 before, so the 12-frame fade is over. The
    // input flags and isShow change only at that point.
    Seconds(0.12);
    EXPECT_TRUE(Shown(Group()));
    EXPECT_TRUE(view->isShow);

    view->HideView();
    Seconds(0.1);
    EXPECT_NEAR(Group().alpha, 0.5f, 0.05f);
    EXPECT_TRUE(Group().interactable) << "a view fading out still takes taps";
    Seconds(0.12);
    EXPECT_TRUE(Hidden(Group()));
    EXPECT_FALSE(view->isShow);
}

TEST_F(ViewFrameworkTest, FadesRunOnScaledTime) {
    engine::Time::SetTimeScale(2.f);
    view->ShowView();
    // 7 frames at double speed are about 0.23 s of game time, just past the fade; at normal speed
    // it would be little more than half done.
    Seconds(0.11);
    EXPECT_TRUE(Shown(Group())) << "at speed 2 a fade takes a tenth of a second";
}

TEST_F(ViewFrameworkTest, AShowOfAShownViewFadesAgainAndStaysInteractableMeanwhile) {
    view->ShowView();
    Seconds(0.25);
    // The alpha starts again from 0, but the flags stay as the first show left them, since a show
    // sets them only on completing.
    view->ShowView();
    EXPECT_EQ(Group().alpha, 0.f);
    EXPECT_TRUE(Group().interactable);
    Seconds(0.25);
    EXPECT_TRUE(Shown(Group()));
}

TEST_F(ViewFrameworkTest, AHideOfAHiddenViewAppliesTheHiddenStateAgain) {
    Group().interactable = true;  // whatever left it so
    view->HideView();
    Seconds(0.25);
    EXPECT_TRUE(Hidden(Group()));
}

TEST_F(ViewFrameworkTest, OfTwoFadesWithinAFifthOfASecondTheLaterOneDecides) {
    view->ShowView();
    Seconds(0.1);
    view->HideView();
    // Neither fade cancels the other. The show ends at 0.2 s and the hide at 0.3 s, so at 0.25 s
    // the show's flags are in force, and at 0.35 s the hide's.
    Seconds(0.15);
    EXPECT_TRUE(Group().interactable) << "the show completed first and applied its flags";
    Seconds(0.1);
    EXPECT_TRUE(Hidden(Group()));

    view->HideView();
    Seconds(0.1);
    view->ShowView();
    Seconds(0.3);
    EXPECT_TRUE(Shown(Group()));
}

// Two tab presses within a fifth of a second: a fade-out still running when the immediate show
// comes must not hide the view on completing.
TEST_F(ViewFrameworkTest, AnImmediateShowIsNotUndoneByAFadeOutStillRunning) {
    view->ShowImmediately();
    EXPECT_TRUE(Shown(Group()));
    view->HideView();
    Seconds(0.1);
    // Unlike ShowView, this has to drop the fade-out, which has 0.1 s left to run; the 0.3 s wait
    // below goes well past where it would have ended.
    view->ShowImmediately();
    EXPECT_TRUE(Shown(Group()));
    Seconds(0.3);
    EXPECT_TRUE(Shown(Group())) << "the last request decides";
    EXPECT_TRUE(view->isShow);

    // And a fade requested after the immediate show still runs.
    view->HideView();
    Seconds(0.25);
    EXPECT_TRUE(Hidden(Group()));
}

class NoticeTest : public ViewFrameworkTest {
protected:
    void SetUp() override {
        // The base comes first: it sets up the engine and the tween system that the notice needs.
        ViewFrameworkTest::SetUp();
        notice = MakeView<NotifyView>("Notice");
        notice->contentTxt = engine::ui::UIFactory::CreateText("Content", notice->transform());
    }
    NotifyView* notice = nullptr;
};

TEST_F(NoticeTest, ANoticeStaysOneSecondThenFadesOutByItself) {
    notice->InitContent("金币不足");
    notice->ShowView();
    EXPECT_EQ(notice->contentTxt->text, "金币不足");
    Seconds(0.9);
    EXPECT_TRUE(Shown(*notice->canvasGroup));
    // Now 1.25 s after the show. The second is counted from ShowView, not from the end of its
    // fade, so the hide runs from 1.0 to 1.2 s.
    Seconds(0.35);
    EXPECT_TRUE(Hidden(*notice->canvasGroup)) << "hidden 1 s plus a fade after the show";
}

TEST_F(NoticeTest, AtSpeedTwoTheNoticeGoesInHalfTheRealTime) {
    engine::Time::SetTimeScale(2.f);
    notice->ShowView();
    // 27 frames at speed 2 are 0.9 s of game time; the 9 that follow bring it to 1.2 s, exactly
    // the wait plus the fade.
    Seconds(0.45);
    EXPECT_TRUE(Shown(*notice->canvasGroup));
    Seconds(0.15);
    EXPECT_TRUE(Hidden(*notice->canvasGroup));
}

TEST_F(NoticeTest, ASecondNoticeIsCutShortByTheFirstOnesWait) {
    notice->ShowView();
    Seconds(0.5);
    // A new show does not cancel the first wait. That one still hides the notice from 1.0 to 1.2
    // s, and the second wait, begun at 0.5 s, hides it again from 1.5 s.
    notice->ShowView();
    Seconds(0.6);  // the first wait is over: its hide has begun
    EXPECT_LT(notice->canvasGroup->alpha, 1.f);
    Seconds(0.2);
    EXPECT_TRUE(Hidden(*notice->canvasGroup)) << "the second text was seen for about half a second";
    Seconds(0.6);  // the second wait's hide runs on a hidden notice
    EXPECT_TRUE(Hidden(*notice->canvasGroup));
}

}  // namespace
}  // namespace game
