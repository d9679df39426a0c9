#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/pool/ObjectPool.h"
#include "engine/time/Time.h"
#include "game/combat/CombatFixture.h"
#include "game/combat/EnemyProjectile.h"

namespace game {
namespace {

using engine::Vector3;

// Shots put into play by hand, with a turret that holds its fire (it still takes hits).
class ProjectileTest : public testing::CombatFixture {
protected:
    void StartQuietBattle() {
        StartBattle();
        turret->SetEnabled(false);
    }
    // A ranged enemy's shot at `from`, made from the shooter's template and aimed at the turret.
    EnemyProjectile* EnemyShot(Vector3 from, float attack) {
        if (!shooterShot) {
            // A shooter parked far outside the turret's range lends its shot template.
            shooterShot = Enemy({3.f, 6.f, 0.f}, 1e6f, true, EnemyKind::Shooter)->enemyProjectile;
            EXPECT_NE(shooterShot, nullptr);
        }
        engine::GameObject* go = engine::Instantiate(*shooterShot, from, 0.f);
        auto* shot = go->GetComponent<EnemyProjectile>();
        Vector3 direction = (turret->transform()->position() - from).Normalized();
        direction.z = 0.f;
        go->transform()->SetRight(direction);
        shot->Initial(direction, 0.035f, attack);
        return shot;
    }
    static bool InFlight(const engine::Component* shot) { return shot->gameObject()->activeInHierarchy(); }

    const engine::Template* shooterShot = nullptr;
};

// ---- Flight ----

TEST_F(ProjectileTest, ShotsFlyAFixedStepAFrameWhateverTheFrameTimeAndTheGameSpeed) {
    struct Case {
        float timeScale;
        double frameTime;
    };
    for (const Case c : {Case{1.f, 1.0 / 60.0}, Case{2.f, 1.0 / 60.0}, Case{0.5f, 1.0 / 60.0}, Case{1.f, 1.0 / 30.0}}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << c.timeScale << ", frame " << c.frameTime);
        StartQuietBattle();
        engine::Time::SetTimeScale(c.timeScale);
        TurretProjectile* shot = Shot({-3.f, -5.f, 0.f}, {1.f, 0.f, 0.f}, 0.1f, 10.f, false);
        TurretProjectile* crit = Shot({-3.f, -5.5f, 0.f}, {0.f, 1.f, 0.f}, 0.15f, 10.f, true);
        EnemyProjectile* enemyShot = EnemyShot({-3.f, 5.f, 0.f}, 1.f);
        const Vector3 enemyShotFrom = enemyShot->transform()->position();
        for (int i = 0; i < 10; ++i) E().Step(c.frameTime);
        EXPECT_NEAR(shot->transform()->position().x, -2.f, 1e-4f);
        EXPECT_NEAR(crit->transform()->position().y, -4.f, 1e-4f);
        EXPECT_NEAR(Vector3::Distance(enemyShot->transform()->position(), enemyShotFrom), 0.35f, 1e-4f);
        engine::Time::SetTimeScale(1.f);
        engine::ObjectPool::Despawn(shot->gameObject());
        engine::ObjectPool::Despawn(crit->gameObject());
        gm->RemoveAllEnemies();
        E().Step();
    }
}

TEST_F(ProjectileTest, AMissedShotFliesOnToTheBorderAndGoesBackToThePool) {
    StartQuietBattle();
    TurretProjectile* shot = Shot({0.f, 1.f, 0.f}, {0.f, 1.f, 0.f}, 0.1f, 10.f, false);
    E().StepFrames(50);  // 5 units on: still inside the field, which ends 6.4 up
    EXPECT_TRUE(InFlight(shot));
    E().StepFrames(10);
    EXPECT_FALSE(InFlight(shot));
    EXPECT_FALSE(engine::ObjectPool::IsSpawned(shot->gameObject()));
}

// ---- Turret shots on enemies ----

TEST_F(ProjectileTest, AShotHurtsOnlyTheFirstEnemyItTouches) {
    StartQuietBattle();
    EnemyController* first = Enemy({1.f, 0.f, 0.f}, 100.f);
    EnemyController* second = Enemy({1.4f, 0.f, 0.f}, 100.f);
    TurretProjectile* shot = Shot({0.2f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.1f, 30.f, false);
    E().StepFrames(30);
    EXPECT_EQ(first->HP, 70.f);
    EXPECT_EQ(second->HP, 100.f);
    EXPECT_FALSE(InFlight(shot));
}

TEST_F(ProjectileTest, AKillingHitShowsNoHitEffectAndACriticalOneStillShowsItsLabel) {
    struct Case {
        float enemyHP;
        bool crit;
        int hitEffects;
        int labels;
    };
    for (const Case c : {Case{100.f, false, 1, 0}, Case{10.f, false, 0, 0}, Case{100.f, true, 1, 1},
                         Case{10.f, true, 0, 1}}) {
        SCOPED_TRACE(::testing::Message() << "enemy HP " << c.enemyHP << (c.crit ? ", critical" : ""));
        StartQuietBattle();
        const engine::Template& hitFx = HitFx();
        const int fxBefore = Spawned(hitFx);
        const int labelsBefore = Spawned(gm->effectFLoatingTxt);
        const engine::Ref<EnemyController> enemy = Enemy({1.5f, 0.f, 0.f}, c.enemyHP);
        TurretProjectile* shot = Shot({0.5f, 0.f, 0.f}, {1.f, 0.f, 0.f}, 0.1f, 10.f, c.crit);
        ASSERT_TRUE(StepUntil([&] { return !InFlight(shot); }, 30));
        EXPECT_EQ(Spawned(hitFx) - fxBefore, c.hitEffects);
        EXPECT_EQ(Spawned(gm->effectFLoatingTxt) - labelsBefore, c.labels);
        if (c.enemyHP <= 10.f)
            EXPECT_FALSE(enemy) << "killed and removed";
        else
            EXPECT_EQ(enemy->HP, c.enemyHP - 10.f);
        E().StepSeconds(1.0);  // effects and labels back in the pool
        gm->RemoveAllEnemies();
        E().Step();
    }
}

TEST_F(ProjectileTest, PooledShotsAreReused) {
    StartQuietBattle();
    TurretProjectile* first = Shot({0.f, 6.f, 0.f}, {0.f, 1.f, 0.f}, 0.1f, 10.f, false);
    E().StepFrames(10);
    ASSERT_FALSE(InFlight(first));
    TurretProjectile* second = Shot({0.f, 0.f, 0.f}, {-1.f, 0.f, 0.f}, 0.1f, 3.f, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->attack, 3.f);
}

// ---- Enemy shots on the turret ----

TEST_F(ProjectileTest, AnEnemyShotHurtsTheTurretAndShowsAHitEffectOnlyIfTheTurretSurvives) {
    struct Case {
        float attack;
        float hpAfter;
        int hitEffects;
    };
    for (const Case c : {Case{30.f, 70.f, 1}, Case{100.f, 0.f, 0}}) {
        SCOPED_TRACE(c.attack);
        StartQuietBattle();
        SetHp(kHp, 100.0);
        Reload();
        gm->remainRetrive = 0;
        EnemyProjectile* shot = EnemyShot({0.f, 2.f, 0.f}, c.attack);
        const engine::Template& fx = *shot->projectileFx;
        const int before = Spawned(fx);
        engine::Ref<EnemyProjectile> alive = shot;
        ASSERT_TRUE(StepUntil([&] { return !alive; }, 120)) << "the shot never reached the turret";
        EXPECT_EQ(turret->HP, c.hpAfter);
        EXPECT_EQ(Spawned(fx) - before, c.hitEffects);
        E().StepSeconds(1.5);
    }
}

TEST_F(ProjectileTest, AnEnemyShotIgnoresTheBordersAndAFinishedBattlesTurret) {
    StartQuietBattle();
    // Out past the border, away from the turret: it flies on.
    EnemyProjectile* stray = EnemyShot({0.f, 6.3f, 0.f}, 5.f);
    stray->Initial({0.f, 1.f, 0.f}, 0.035f, 5.f);
    E().StepFrames(20);
    EXPECT_TRUE(InFlight(stray));

    // After the defeat the turret takes no damage, but the shot still goes.
    gm->remainRetrive = 0;
    turret->Damage(turret->HPMax);
    ASSERT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
    engine::Ref<EnemyProjectile> late = EnemyShot({0.f, -2.f, 0.f}, 50.f);
    ASSERT_TRUE(StepUntil([&] { return !late; }, 120));
    EXPECT_EQ(turret->HP, 0.f);
}

// Shots of a finished battle go with its enemies: one still in flight when the player goes home
// (or starts the next battle) must not reach the turret there.
TEST_F(ProjectileTest, AnEnemyShotInFlightWhenTheBattleEndsNeverReachesTheTurret) {
    enum class Then { KeepFighting, GoHome, StartAnotherBattle };
    for (const Then then : {Then::KeepFighting, Then::GoHome, Then::StartAnotherBattle}) {
        SCOPED_TRACE(static_cast<int>(then));
        StartQuietBattle();
        Revive()->HideView();
        gm->remainRetrive = 3;
        // Enough to fell the turret, so a late hit would also open the revive offer.
        EnemyShot({0.f, 3.f, 0.f}, turret->HPMax + 1.f);
        E().StepFrames(20);
        ASSERT_EQ(EnemyProjectile::LiveCount(), 1u);

        if (then == Then::GoHome) gm->BackToHome();
        if (then == Then::StartAnotherBattle) {
            gm->InitGame();
            gm->enemyGenerator->StopAllCoroutines();
        }
        const GAME_STATE state = gm->currentState;
        E().StepSeconds(3.0);

        if (then == Then::KeepFighting) {
            EXPECT_EQ(turret->HP, 0.f);
            EXPECT_TRUE(Shown(Revive()));
        } else {
            EXPECT_EQ(EnemyProjectile::LiveCount(), 0u);
            EXPECT_EQ(turret->HP, turret->HPMax);
            EXPECT_EQ(gm->currentState, state);
            EXPECT_FALSE(Shown(Revive()));
        }
    }
}

// The same for a strike under way: an enemy removed with its battle in the very frame its blow
// was due neither hits the turret nor fires a shot.
TEST_F(ProjectileTest, AnEnemyRemovedWithItsBattleMidStrikeDeliversNothing) {
    for (const int kind : {EnemyKind::Walker, EnemyKind::Shooter}) {
        SCOPED_TRACE(kind);
        StartQuietBattle();
        Revive()->HideView();
        EnemyController* enemy = Enemy({0.9f, 0.f, 0.f}, 1e6f, /*frozen=*/false, kind);
        enemy->attack = 30.f;
        ASSERT_TRUE(StepUntil([&] { return enemy->nextFire() > 0.f; }, 120)) << "no strike began";
        E().StepFrames(8);  // the blow lands on the next frame, 0.15 s after the strike began
        gm->BackToHome();
        E().StepSeconds(2.0);
        EXPECT_EQ(turret->HP, turret->HPMax);
        EXPECT_EQ(EnemyProjectile::LiveCount(), 0u);
        EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
    }
}

}  // namespace
}  // namespace game
