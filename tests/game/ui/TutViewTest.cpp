/*
 * Plays the tutorial through a running game and checks when each of its four steps appears, when
 * it goes and when it is stored as done. The tests drive the views and the game manager directly,
 * let frames pass with Settle and Seconds, then look at the tutorial view and the stored flags.
 * Waits add up along a test, so changing one moves the later checks against the step's own timing.
 * The last test measures the hands' drawn rectangles against the buttons they point at.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/math/Rect.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMetrics.h"

#include "game/core/GameManager.h"
#include "game/ui/TutView.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/HomeView.h"
#include "game/ui/ViewsFixture.h"

namespace game {
namespace {

class TutViewTest : public testing::ViewsFixture {
protected:
    // Goes through the game manager on every call, so it follows a relaunch. It must not be called
    // between Crash and Launch, when gm is null.
    TutView& Tut() { return *Ui().tutView; }
    void Flags(int t1, int t2, int t3, int t4) {
        EXPECT_EQ(store_->GetInt("Tut1"), t1);
        EXPECT_EQ(store_->GetInt("Tut2"), t2);
        EXPECT_EQ(store_->GetInt("Tut3"), t3);
        EXPECT_EQ(store_->GetInt("Tut4"), t4);
    }
};

TEST_F(TutViewTest, AFreshInstallationIsGuidedThroughTheFourStepsOnce) {
    Launch();
    Settle();
    EXPECT_TRUE(Shown(&Tut())) << "step 1 over home";
    EXPECT_TRUE(Hidden(Ui().homeTab.get())) << "the tab bar waits for the first battle";

    Ui().homeView->GoBattle();
    Ui().homeView->GoBattle();  // a second tap while home fades out starts nothing more
    Settle();
    EXPECT_TRUE(Hidden(&Tut()));
    // Only 0.6 s of the battle has passed and the view is still hidden, yet Tut2 is already
    // stored. Steps 3 and 4 differ: their flags are checked after the hand has gone.
    Flags(1, 1, 0, 0);  // step 2 counts as done once it has started
    // Together with Settle this makes 2.4 s since the battle began, which leaves 0.4 s after the
    // two-second mark for the fade-in.
    Seconds(1.8);
    EXPECT_TRUE(Shown(&Tut())) << "two seconds into the battle, step 2";
    Seconds(3.0);
    EXPECT_TRUE(Hidden(&Tut())) << "for three seconds";
    EXPECT_EQ(Tut().finishTut2, 1);

    gm->BackToHome();
    Settle();
    EXPECT_TRUE(Shown(&Tut())) << "the first return home, step 3";
    Seconds(3.0);
    EXPECT_TRUE(Hidden(&Tut()));
    Flags(1, 1, 1, 0);

    Ui().homeTab->ChooseFactory();
    Settle();
    EXPECT_TRUE(Shown(&Tut())) << "the first visit to the factory, step 4";
    Seconds(3.0);
    EXPECT_TRUE(Hidden(&Tut()));
    Flags(1, 1, 1, 1);

    // Never again, in this run or after a restart.
    Ui().homeTab->ChooseHome();
    Ui().homeView->GoBattle();
    // Passes the two-second mark at which step 2 came the first time.
    Seconds(3.0);
    gm->BackToHome();
    Ui().homeTab->ChooseFactory();
    Settle();
    EXPECT_TRUE(Hidden(&Tut()));
    Launch();
    Settle();
    EXPECT_TRUE(Hidden(&Tut()));
    EXPECT_TRUE(Shown(Ui().homeTab.get()));
}

TEST_F(TutViewTest, StepsThreeAndFourCountOnlyOnceTheyHaveBeenShownInFull) {
    // With steps 1 and 2 stored as done, the first return home leads straight to step 3.
    LaunchWith([](engine::SettingsStore& s) {
        s.SetInt("Tut1", 1);
        s.SetInt("Tut2", 1);
    });
    gm->InitGame();
    gm->BackToHome();
    // Long enough for step 3 to have started, but well short of its three seconds. Had its flag
    // been stored at the start, the relaunch would not show it again.
    Seconds(1.0);
    Crash();  // during step 3's three seconds
    Launch();
    gm->InitGame();
    gm->BackToHome();
    Settle();
    EXPECT_TRUE(Shown(&Tut())) << "step 3 again on the next return home";
}

// Each step's hand touches what it points at with its fingertip and leaves the label or price
// there readable, also at the top of its breath.
TEST_F(TutViewTest, EachHandPointsAtItsTargetAndCoversNeitherItsLabelNorItsPrice) {
    using engine::Rect;
    const auto rectOf = [](const engine::GameObject* go) { return engine::ui::RectTransform::Of(const_cast<engine::GameObject*>(go))->drawRect(); };
    // Where the text's line is drawn in its box.
    const auto inkOf = [&](const engine::GameObject* go) {
        // The box may be larger than the text, so the line is measured and placed within it. A 40
        // wide text in a 100 wide box at x 20 starts at 20 when left aligned, otherwise at 20 + 30
        // = 50.
        const auto* text = go->GetComponent<engine::ui::Text>();
        const Rect box = rectOf(go);
        const float width = engine::ui::MeasureTextLine(text->text, text->font, text->fontSize).x;
        const float height = engine::ui::TextLineHeight(text->font, text->fontSize, engine::ui::GetTextMeasurer());
        const bool left = text->alignment == engine::ui::TextAnchor::MiddleLeft;
        return Rect(left ? box.x : box.x + (box.width - width) / 2.f, box.y + (box.height - height) / 2.f, width, height);
    };
    const auto check = [&](const char* step, engine::GameObject* hand, const char* target, const char* label) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(hand->activeInHierarchy());
        const Rect r = rectOf(hand);
        // A hand turned by 180 degrees has its fingertip on the bottom edge of its rectangle, any
        // other on the top edge.
        const bool down = std::fabs(hand->transform()->localRotation() - 180.f) < 1.f;
        const engine::Vector2 tip{r.x + r.width / 2.f, down ? r.YMax() : r.y};
        // The hand is caught at any point of its breath. At scale 1.05 the factor is 1.12 / 1.05,
        // so a width of 105 becomes 112, and the rectangle grows from the fingertip, which stays
        // in place.
        const float grow = 1.12f / hand->transform()->localScale().x;  // the breath at its fullest
        const Rect full(tip.x + (r.x - tip.x) * grow, tip.y + (r.y - tip.y) * grow, r.width * grow, r.height * grow);
        const engine::GameObject* pointed = engine::FindGameObjectByPath(target);
        ASSERT_NE(pointed, nullptr) << target;
        const Rect t = rectOf(pointed);
        EXPECT_TRUE(tip.x >= t.x - 4.f && tip.x <= t.XMax() + 4.f && tip.y >= t.y - 4.f && tip.y <= t.YMax() + 4.f)
            << "the fingertip at " << tip.x << "," << tip.y << " is off " << target;
        const Rect ink = inkOf(engine::FindGameObjectByPath(std::string(target) + "/" + label));
        EXPECT_FALSE(full.Overlaps(ink)) << "the hand [" << full.x << "," << full.y << "," << full.width << ","
                                         << full.height << "] covers the " << label << " at [" << ink.x << "," << ink.y
                                         << "," << ink.width << "," << ink.height << "]";
    };
    Launch();
    Settle();
    check("step 1", Tut().hand1.get(), "Canvas/HomeView/BattleButton", "Label");
    Ui().homeView->GoBattle();
    // Half a second after step 2 is due. The next wait reaches 5.5 s, past the end of its three
    // seconds.
    Seconds(2.5);
    check("step 2", Tut().hand2.get(), "Canvas/GameView/MainBoard/AttackPage/Content/ATK/BuyButton", "Price");
    Seconds(3.0);
    gm->BackToHome();
    Settle();
    check("step 3", Tut().hand3.get(), "Canvas/BottomHomeTab/FactoryTab", "Label");
    Seconds(3.0);
    Ui().homeTab->ChooseFactory();
    Settle();
    check("step 4", Tut().hand4.get(), "Canvas/FactoryView/AttackPage/Content/ATK/BuyButton", "Price");
}

}  // namespace
}  // namespace game
