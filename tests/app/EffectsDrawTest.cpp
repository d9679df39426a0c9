// The effects that answer a tap, a purchase or a reward (the click burst, the upgrade burst on
// the row bought, the coins flying to their counter, the gem burst) as the desktop draws them:
// over the interface they belong to, in the window and in the offscreen screenshot.
#include <gtest/gtest.h>

#include <string>

#include "DesktopFixture.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UIQuery.h"
#include "game/core/FlyCoin.h"
#include "game/core/GameManager.h"
#include "game/core/GetCoinVfx.h"

namespace {

using app_test::Picture;
using engine::Rect;

class EffectsDraw : public app_test::DesktopFixture {
protected:
    void SetUp() override {
        {
            const auto saved = engine::SettingsStore::OpenInDir(dir.Path());
            for (const char* step : {"Tut1", "Tut2", "Tut3", "Tut4"}) saved->SetInt(step, 1);
            saved->SetInt("Gold", 1000);
            saved->SetFloat("ClaimTimer", 900.f);  // a half-full idle bar
        }
        Open();
        Frames(30);  // home has faded in
        gm = game::GameManager::instance;
        ASSERT_NE(gm, nullptr);
    }
    // A tap where a player taps, in the window's frames.
    void Tap(const std::string& path) {
        engine::GameObject* go = engine::FindGameObjectByPath(path);
        ASSERT_NE(go, nullptr) << path;
        const auto check = engine::ui::UIQuery::CheckTap(go);
        ASSERT_TRUE(check.ok()) << path << " " << check.error;
        engine::Input::QueuePointer(check.pointerPoint, true);
        Frames(1);
        engine::Input::QueuePointer(check.pointerPoint, false);
        Frames(1);
    }
    // How much of `area` an effect covers: the frame as it stands, then the same frame with the
    // effect taken away (game time stopped, so nothing else moves), in the window and in the
    // screenshot.
    struct Covered {
        int window = 0, screenshot = 0;
    };
    template <class TakeAway>
    Covered CoverageOf(Rect area, TakeAway takeAway) {
        engine::Time::SetTimeScale(0.f);
        Frames(1);
        const Picture withWindow = Window(), withShot = Screenshot();
        takeAway();
        Frames(1);
        return {withWindow.DifferingIn(Window(), area), withShot.DifferingIn(Screenshot(), area)};
    }

    game::GameManager* gm = nullptr;
};

// A factory purchase: sparks where the finger is, and the row bought lights up.
TEST_F(EffectsDraw, APurchaseShowsTheClickBurstOnItsButtonAndTheUpgradeBurstOnItsRow) {
    Tap("Canvas/BottomHomeTab/FactoryTab");
    Frames(30);
    const std::string row = "Canvas/FactoryView/AttackPage/Content/ATK";
    Tap(row + "/BuyButton");
    Frames(3);
    ASSERT_LT(gm->currentGold, 1000) << "the purchase went through";

    engine::Vector2 point, draw;
    ASSERT_TRUE(engine::ui::UIQuery::CenterOf(engine::FindGameObjectByPath(row + "/BuyButton"), point, draw));
    const Covered click = CoverageOf(Rect(draw.x - 70.f, draw.y - 70.f, 140.f, 140.f), [this] { gm->clickFx->Clear(); });
    EXPECT_GT(click.window, 150) << "the click burst on the buy button, in the window";
    EXPECT_GT(click.screenshot, 150) << "in the screenshot";

    ASSERT_TRUE(engine::ui::UIQuery::CenterOf(engine::FindGameObjectByPath(row), point, draw));
    const Covered upgrade =
        CoverageOf(Rect(draw.x - 300.f, draw.y - 150.f, 600.f, 300.f), [this] { gm->upgradeTurretFx->Clear(); });
    EXPECT_GT(upgrade.window, 400) << "the upgrade burst over the row, in the window";
    EXPECT_GT(upgrade.screenshot, 400) << "in the screenshot";
}

// The idle claim: the coins fly from the middle of the screen to their counter in the top-left
// corner, over the home screen, and the gems sparkle on their counter.
TEST_F(EffectsDraw, AClaimShowsTheCoinsFlyingOverHomeAndTheGemBurstOnItsCounter) {
    Tap("Canvas/HomeView/IdleReward/ClaimButton");
    Frames(12);  // the first coins are on their way
    const Covered coins = CoverageOf(Rect(0.f, 0.f, 400.f, 640.f), [this] {
        for (const auto& coin : gm->getCoinVfx->coinObjectList) coin->gameObject()->SetActive(false);
    });
    EXPECT_GT(coins.window, 300) << "coins in flight, in the window";
    EXPECT_GT(coins.screenshot, 300) << "in the screenshot";

    const Covered gems = CoverageOf(Rect(400.f, 0.f, 220.f, 160.f), [this] { gm->gemsFx->Clear(); });
    EXPECT_GT(gems.window, 150) << "the gem burst on the gem counter, in the window";
    EXPECT_GT(gems.screenshot, 150) << "in the screenshot";
}

}  // namespace
