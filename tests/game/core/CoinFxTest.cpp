/*
 * Flies single coins, a burst of coins and their target through frames of a sixtieth of a second
 * and checks positions and states frame by frame. The first fixture builds waypoints and hidden
 * coins by hand in a bare engine; a coin gets its path first, then is activated and started. The
 * last test launches the whole game instead and follows the coins of its battle scene to the
 * counter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/StandardSystems.h"
#include "engine/log/LogCapture.h"
#include "engine/render/Camera.h"
#include "engine/time/Time.h"
#include "game/core/CoinFXTarget.h"
#include "game/core/FlyCoin.h"
#include "game/core/GameFixture.h"
#include "game/core/GetCoinVfx.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Time;
using engine::Vector3;

// Coins and waypoints in a bare engine.
class CoinFxTest : public ::testing::Test {
protected:
    void SetUp() override { engine::InstallStandardSystems(e); }
    // The scale is set through a static call, not on this fixture's engine, and the first test
    // ends its loop at 2; without the reset a later test could run its frames at double time.
    void TearDown() override { Time::SetTimeScale(1.f); }

    engine::Transform* Waypoint(Vector3 at) {
        GameObject* go = engine::CreateGameObject("Waypoint");
        go->transform()->SetPosition(at);
        return go->transform();
    }
    // The path is filled first and the coin is then hidden, so it counts as flying only after
    // Launch, or once a burst has reached it.
    FlyCoin* Coin(std::vector<engine::Transform*> path) {
        GameObject* go = engine::CreateGameObject("Coin");
        auto* coin = go->AddComponent<FlyCoin>();
        for (engine::Transform* t : path) coin->path.emplace_back(t);
        go->SetActive(false);
        return coin;
    }
    static void Launch(FlyCoin* coin) {
        coin->gameObject()->SetActive(true);
        coin->StartFly();
    }
    static bool Flying(const FlyCoin* coin) { return coin->gameObject()->activeSelf() && !coin->stopFly; }

    engine::Engine e;
};

TEST_F(CoinFxTest, ACoinOnTwoWaypointsFliesAtTwentyUnitsASecondOfGameTimeAndLandsOnTheSecond) {
    for (float scale : {1.f, 2.f}) {
        SCOPED_TRACE(scale);
        Time::SetTimeScale(scale);
        FlyCoin* coin = Coin({Waypoint({0.f, 0.f, 0.f}), Waypoint({2.f, 0.f, 0.f})});
        Launch(coin);
        EXPECT_EQ(coin->transform()->position(), Vector3(0.f, 0.f, 0.f));
        EXPECT_EQ(coin->nextPos, Vector3(2.f, 0.f, 0.f));
        EXPECT_EQ(coin->speed, 20.f);
        EXPECT_EQ(coin->pathIndex, 0);

        // 2 units at 20 a second: a tenth of a second of game time.
        const int frames = static_cast<int>(6 / scale);
        // The last frame is held back to pin the landing to one frame. At scale 1, five of six
        // frames bring the coin to 2/6 * 5 = 1.67; at scale 2, two of three bring it to 2/6 * 2 *
        // 2 = 1.33.
        e.StepFrames(frames - 1);
        ASSERT_TRUE(Flying(coin));
        EXPECT_NEAR(coin->transform()->position().x, 2.f / 6.f * scale * (frames - 1), 1e-4f);
        e.Step();
        EXPECT_FALSE(coin->gameObject()->activeSelf());
        EXPECT_TRUE(coin->stopFly);
        EXPECT_EQ(coin->speed, 0.f);
        EXPECT_EQ(coin->pathIndex, 0);
    }
}

TEST_F(CoinFxTest, ACoinIsSnappedOntoEachMiddleWaypointAndFliesOnToTheNext) {
    FlyCoin* coin = Coin({Waypoint({0.f, 0.f, 0.f}), Waypoint({0.75f, 0.f, 0.f}), Waypoint({0.75f, 3.f, 0.f})});
    Launch(coin);
    e.StepFrames(1);
    EXPECT_EQ(coin->pathIndex, 0);
    e.StepFrames(1);  // a third of a unit a frame: at 0.67, within reach of the bend, and put on it
    EXPECT_EQ(coin->pathIndex, 1);
    EXPECT_EQ(coin->transform()->position(), Vector3(0.75f, 0.f, 0.f));
    EXPECT_EQ(coin->nextPos, Vector3(0.75f, 3.f, 0.f));
    // The snap makes up the missing 0.08 units, so the second leg is measured from the bend
    // itself: 3 units at a third of a unit a frame take nine frames, and eight leave the coin at
    // 2.67.
    e.StepFrames(8);
    ASSERT_TRUE(Flying(coin));
    EXPECT_NEAR(coin->transform()->position().y, 8.f / 3.f, 1e-4f);
    e.StepFrames(1);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
}

TEST_F(CoinFxTest, ACoinWithoutTwoWaypointsSaysSoAndStaysHidden) {
    engine::LogCapture log;
    engine::Transform* gone = Waypoint({1.f, 1.f, 0.f});
    for (std::vector<engine::Transform*> path :
         {std::vector<engine::Transform*>{}, {Waypoint({0.f, 0.f, 0.f})}, {Waypoint({0.f, 0.f, 0.f}), gone}}) {
        FlyCoin* coin = Coin(path);
        // The waypoint is destroyed after the coin has stored it, so this coin launches with two
        // entries, one of which no longer refers to a live object.
        if (path.size() == 2) engine::DestroyImmediate(gone->gameObject());
        Launch(coin);
        e.StepFrames(2);
        EXPECT_FALSE(coin->gameObject()->activeSelf());
        EXPECT_TRUE(coin->stopFly);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
}

TEST_F(CoinFxTest, ABurstLaunchesItsCoinsInOrderSeventyFiveThousandthsOfASecondApart) {
    engine::Transform* from = Waypoint({0.f, 0.f, 0.f});
    engine::Transform* to = Waypoint({0.f, 6.f, 0.f});
    auto* burst = engine::CreateGameObject("Burst")->AddComponent<GetCoinVfx>();
    std::vector<FlyCoin*> coins;
    for (int i = 0; i < 3; ++i) {
        coins.push_back(Coin({from, to}));
        burst->coinObjectList.emplace_back(coins.back());
    }
    burst->SpawnCoinVfx();
    EXPECT_TRUE(Flying(coins[0]));
    EXPECT_FALSE(coins[1]->gameObject()->activeSelf());
    // The second coin is due at 0.075 s, between frame 4 and frame 5, so the two checks enclose
    // its launch.
    e.StepFrames(4);  // 0.067 s
    EXPECT_FALSE(coins[1]->gameObject()->activeSelf());
    e.StepFrames(1);  // 0.083 s
    EXPECT_TRUE(Flying(coins[1]));
    EXPECT_FALSE(coins[2]->gameObject()->activeSelf());
    e.StepFrames(5);  // 0.167 s
    EXPECT_TRUE(Flying(coins[2]));

    // A second burst during the flight sends every coin back to the start.
    const float before = coins[0]->transform()->position().y;
    // Ten frames at a third of a unit bring the first coin to about 3.3 of its 6 units; being past
    // 1 proves that the return to zero below is a real jump back.
    ASSERT_GT(before, 1.f);
    burst->SpawnCoinVfx();
    EXPECT_EQ(coins[0]->transform()->position(), Vector3(0.f, 0.f, 0.f));
    e.StepSeconds(1.0);
    for (FlyCoin* coin : coins) EXPECT_FALSE(coin->gameObject()->activeSelf());
}

TEST_F(CoinFxTest, TheTargetStandsHalfAUnitInsideTheScreensTopLeftCorner) {
    GameObject* cameraGo = engine::CreateGameObject("Main Camera");
    cameraGo->tag = "MainCamera";
    cameraGo->transform()->SetPosition({1.f, 2.f, -10.f});
    cameraGo->AddComponent<engine::Camera>();  // 7.2 x 12.8 units in view
    GameObject* target = engine::CreateGameObject("Target");
    target->transform()->SetPosition({5.f, 5.f, 3.f});
    target->AddComponent<CoinFXTarget>();
    e.Step();
    const Vector3 at = target->transform()->position();
    // Half the view is 3.6 wide and 6.4 high, so the corner seen from the camera at (1, 2) is
    // (-2.6, 8.4) and the target belongs at (-2.1, 7.9). Its z becomes 0, neither its own 3 nor
    // the camera's -10.
    EXPECT_NEAR(at.x, 1.f - 3.6f + 0.5f, 1e-4f);
    EXPECT_NEAR(at.y, 2.f + 6.4f - 0.5f, 1e-4f);
    EXPECT_EQ(at.z, 0.f);
}

// The battle scene's burst: gold credited on the home screen sends every coin to the counter.
class CoinFxSceneTest : public testing::GameFixture {};

TEST_F(CoinFxSceneTest, GoldSendsEveryCoinOfTheSceneToTheCounterAndHidesItThere) {
    Launch();
    E().Step();  // the target has taken its corner
    ASSERT_TRUE(gm->getCoinVfx);
    const auto& coins = gm->getCoinVfx->coinObjectList;
    ASSERT_FALSE(coins.empty());
    const Vector3 counter = coins[0]->path.back()->position();
    const engine::Camera* camera = engine::Camera::main();
    const engine::Vector2 onScreen = camera->WorldToDrawPoint(counter);
    EXPECT_LT(onScreen.x, 100.f);  // top-left, in draw-list pixels
    EXPECT_LT(onScreen.y, 100.f);

    // The huge start value makes a coin that never becomes active fail the distance check at the
    // end.
    std::vector<float> nearest(coins.size(), 1e9f);
    gm->MoreGold(10, CurrencySource::DeveloperKey);
    for (int frame = 0; frame < 120; ++frame) {
        // Distances are taken before the step, so the last one measured for a coin is from the
        // frame before it lands and hides; at 20 units a second that is about 0.33 away at most.
        for (size_t i = 0; i < coins.size(); ++i) {
            EXPECT_EQ(coins[i]->path.back()->position(), counter) << "every coin ends on the counter";
            if (coins[i]->gameObject()->activeSelf())
                nearest[i] = std::min(nearest[i], engine::Vector3::Distance(coins[i]->transform()->position(), counter));
        }
        E().Step();
    }
    for (size_t i = 0; i < coins.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(coins[i]->gameObject()->activeSelf());
        EXPECT_LT(nearest[i], 20.f / 60.f + 0.1f);  // within one step of it before landing
    }
}

}  // namespace
}  // namespace game
