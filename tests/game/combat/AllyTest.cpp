/*
 * Runs a real battle scene frame by frame to check the allies that circle the turret: how many are
 * on, how they turn, and how they hit, rest and come back. The fixture gives enemies 100 hit
 * points and no movement and begins with the allies off, so a test switches on what it needs
 * through ShowFireBall. Upgrade rows are written straight into the data manager before the hit
 * that is meant to use them. The hit tests then put an enemy on top of a halted ally and step the
 * engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyFixture.h"
#include "game/combat/Fireball.h"
#include "game/combat/FireballManager.h"
#include "game/records/ConfigManager.h"

namespace game {
namespace {

using engine::Vector3;

class AllyTest : public testing::EnemyFixture {
protected:
    static constexpr int kSatelliteDamage = 1, kSatelliteStunTime = 2;

    void SetUp() override {
        EnemyFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function; without this check
        // the lines below would run on a half-built scene.
        if (HasFatalFailure()) return;
        UseType(Type(100.f, 0.f));  // enemies that stand where they are put
        allies = gm->fireBallManager.get();
        ASSERT_FALSE(allies->fireBallList.empty());
    }

    void SetSatellite(int row, double value) {
        gm->dataManager->turretSatelliteUpgradeData.at(row).currentValue = value;
    }
    // An ally counts as on when it is both drawn and able to touch; with just one of the two it
    // counts as off.
    static bool On(const Fireball& ball) { return ball.mRen->visible && ball.mCol->enabled(); }
    int OnCount() const {
        int n = 0;
        for (const auto& ball : allies->fireBallList) n += On(*ball) ? 1 : 0;
        return n;
    }
    // The first ally, held still and switched on, with an enemy on top of it.
    Fireball& StillAlly() {
        Fireball& ball = *allies->fireBallList[0];
        // Without the halt the ally would circle away from the enemy placed on it, and a second
        // hit would have to wait for the orbit.
        ball.degreesPerSecond = 0.f;
        allies->ShowFireBall(1);
        return ball;
    }
    static int HitEffects() {
        int n = 0;
        engine::Engine::Current()->ForEachLoadedObject([&n](engine::GameObject* go) {
            n += go->name == "AllyHitFx" && !go->IsDestroying() ? 1 : 0;
        });
        return n;
    }

    FireballManager* allies = nullptr;
};

TEST_F(AllyTest, TheSceneHoldsAsManyAlliesAsTheCountCanReachAndAFreshStartHasOne) {
    const double ceiling = gm->configManager->turretConfig->SATELLITE[0].maxValue;
    EXPECT_EQ(allies->fireBallList.size(), static_cast<size_t>(std::lround(ceiling)));
    // All on one circle about the turret.
    const float r = Vector3::Distance(allies->fireBallList[0]->transform()->position(), turret->transform()->position());
    for (const auto& ball : allies->fireBallList) {
        EXPECT_NEAR(Vector3::Distance(ball->transform()->position(), turret->transform()->position()), r, 1e-4f);
        EXPECT_EQ(ball->target.get(), turret->gameObject());
    }
    // The battle started with the fresh start's count.
    gm->InitGame();
    // SetUp switched the allies off, so the one counted here was switched on by InitGame.
    EXPECT_EQ(OnCount(), 1);
}

TEST_F(AllyTest, ShowFireBallSwitchesOnTheFirstAlliesOfTheList) {
    const int size = static_cast<int>(allies->fireBallList.size());
    // Counts outside the list are clamped: -1 gives 0 and size + 5 gives size. The order goes down
    // as well as up, so an ally left on by an earlier count would show.
    for (int count : {3, 0, -1, 1, size + 5}) {
        SCOPED_TRACE(count);
        allies->ShowFireBall(count);
        const int expected = std::max(0, std::min(count, size));
        EXPECT_EQ(OnCount(), expected);
        for (int i = 0; i < size; ++i) EXPECT_EQ(On(*allies->fireBallList[i]), i < expected) << i;
    }
}

TEST_F(AllyTest, AlliesCircleTheTurretCounterClockwiseInScaledTime) {
    Fireball& ball = *allies->fireBallList[0];
    const Vector3 centre = turret->transform()->position();
    const Vector3 start = ball.transform()->position() - centre;
    const float startAngle = std::atan2(start.y, start.x);
    auto turned = [&] {  // degrees turned since the start, 0..360
        const Vector3 p = ball.transform()->position() - centre;
        float d = (std::atan2(p.y, p.x) - startAngle) * 180.f / 3.14159265f;
        // A difference across the seam of atan2 comes out negative: -270 becomes 90. A clockwise
        // quarter turn would read 270, so the checks also fix the direction.
        return d < 0.f ? d + 360.f : d;
    };

    // A quarter turn in 2 s is 45 degrees a second. The ally is still switched off here, so it
    // turns whether shown or not.
    E().StepSeconds(2.0);
    EXPECT_NEAR(turned(), 90.f, 0.01f);
    EXPECT_NEAR(Vector3::Distance(ball.transform()->position(), centre), start.Magnitude(), 1e-4f);
    // The full circle is checked by position, because turned() may read just above 0 or just below
    // 360 there.
    E().StepSeconds(6.0);
    EXPECT_NEAR(Vector3::Distance(ball.transform()->position(), centre + start), 0.f, 1e-3f) << "a circle in 8 s";

    engine::Time::SetTimeScale(2.f);
    E().StepSeconds(1.0);
    EXPECT_NEAR(turned(), 90.f, 0.01f) << "twice as fast at double speed";
}

// A hit takes the ally's damage / 100 and rests the ally for 1 / stun time seconds; it hits the
// same enemy again as soon as it is back.
TEST_F(AllyTest, AHitTakesItsDamageAndRestsTheAlly) {
    // The rest is the inverse of the row: 1 / 2.0 = 0.5 s and 1 / 0.5 = 2 s, so a larger value
    // means a shorter rest.
    const struct {
        double stunTime;
        double rest;
    } cases[] = {{2.0, 0.5}, {0.5, 2.0}};
    SetSatellite(kSatelliteDamage, 250.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stunTime);
        SetSatellite(kSatelliteStunTime, c.stunTime);
        Fireball& ball = StillAlly();
        EnemyController* enemy = Spawn(ball.transform()->position());
        const int effectsBefore = HitEffects();  // earlier ones are gone before a second hit

        std::vector<double> hitTimes;
        float hp = enemy->HP;
        // Five seconds of frames leave room for two hits even with the 2 s rest, and end the loop
        // if the ally never comes back.
        for (int frame = 0; frame < 60 * 5 && hitTimes.size() < 2; ++frame) {
            E().Step();
            if (enemy->HP != hp) {
                EXPECT_FLOAT_EQ(hp - enemy->HP, 2.5f);
                hp = enemy->HP;
                hitTimes.push_back(engine::Time::timeAsDouble());
                EXPECT_FALSE(On(ball)) << "resting after the hit";
                EXPECT_EQ(HitEffects(), effectsBefore + 1) << "a surviving enemy shows the hit";
            }
        }
        ASSERT_EQ(hitTimes.size(), 2u);
        const double gap = hitTimes[1] - hitTimes[0];
        EXPECT_GE(gap, c.rest - 1e-6);
        EXPECT_LE(gap, c.rest + 3.0 / 60.0) << "back and hitting within a few frames of the rest";
        // The enemy goes first so that the ally is not set resting again; the last rest then runs
        // out before the next case changes the rows.
        engine::Destroy(enemy->gameObject());
        E().StepSeconds(c.rest + 0.1);
    }
}

TEST_F(AllyTest, AKillingTouchKillsLikeAShotAndShowsNoHitEffect) {
    // 500 / 100 = 5 damage, exactly the hit points the enemy is given below, so reaching zero is
    // enough to kill.
    SetSatellite(kSatelliteDamage, 500.0);
    SetSatellite(kSatelliteStunTime, 2.0);
    SetHp(kLifeLeak, 0.1);
    turret->HP = 500.f;
    Fireball& ball = StillAlly();
    EnemyController* enemy = Spawn(ball.transform()->position());
    enemy->HP = 5.f;
    // The enemy is gone after the next step, so from there on only this reference may be asked,
    // not the raw pointer.
    engine::Ref<EnemyController> ref(enemy);
    const int coinBefore = gm->goldInGame;
    const int effectsBefore = HitEffects();

    E().Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(gm->currentKilledEnemy, 1);
    EXPECT_FLOAT_EQ(turret->HP, 510.f) << "the life leak of its type's 100 hit points";
    EXPECT_EQ(HitEffects(), effectsBefore);
    EXPECT_FALSE(On(ball));
    // Half a second covers both the coin's 0.4 s delay and the ally's rest of 1 / 2.0 s. The coin
    // is the type's 1 times 3.
    E().StepSeconds(0.5);
    EXPECT_EQ(gm->goldInGame - coinBefore, 3);
    EXPECT_TRUE(On(ball));
}

// An ally resting when the count changes follows the new count at once, and its own rest still
// ends by switching it on.
TEST_F(AllyTest, ARestingAllyFollowsANewCountAndStillComesBackWhenItsRestEnds) {
    SetSatellite(kSatelliteDamage, 100.0);
    SetSatellite(kSatelliteStunTime, 1.0);
    Fireball& ball = StillAlly();
    EnemyController* enemy = Spawn(ball.transform()->position());
    E().Step();
    ASSERT_LT(enemy->HP, 100.f);
    engine::Destroy(enemy->gameObject());
    E().Step();
    ASSERT_FALSE(On(ball));
    allies->ShowFireBall(2);
    EXPECT_EQ(OnCount(), 2) << "within the count: on at once";

    ASSERT_TRUE(StepUntil([&] { return engine::FindObjectOfType<EnemyController>() == nullptr; }, 5));
    enemy = Spawn(ball.transform()->position());
    E().Step();
    ASSERT_FALSE(On(ball));
    engine::Destroy(enemy->gameObject());
    allies->ShowFireBall(0);
    EXPECT_EQ(OnCount(), 0);
    // The rest of 1 / 1.0 = 1 s has just run out. The first ally returns although the count is 0,
    // while the second, which was not resting, stays off.
    E().StepSeconds(1.05);
    EXPECT_TRUE(On(ball)) << "beyond the count, but its rest is over";
    EXPECT_EQ(OnCount(), 1);
}

}  // namespace
}  // namespace game
