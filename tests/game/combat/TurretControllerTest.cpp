/*
 * Runs the turret inside a live battle and checks the figures it loads, how it takes damage, whom
 * it targets, how it fires, and what its defeat and revival set off. A test usually starts a
 * battle, writes upgrade rows with SetAtk and SetHp, and calls Reload so that the turret's fields
 * take them; then it places enemies and steps the engine frame by frame. Chances that matter to a
 * test are set to 0 or 1, which keeps luck out of the result. Tests that loop over cases with
 * enemies clear the field and step one frame before the next case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "engine/automation/DumpRegistry.h"
#include "engine/math/Numbers.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"
#include "game/combat/CombatFixture.h"
#include "game/records/ConfigManager.h"
#include "game/records/EnemyConfig.h"

namespace game {
namespace {

using engine::Vector3;

// Unlike the projectile tests, the turret stays enabled here, so it searches and fires by itself
// as soon as frames are stepped.
class TurretTest : public testing::CombatFixture {
protected:
    // Enemies on a circle of `radius` around the turret, the first on its right, counter-clockwise.
    std::vector<EnemyController*> Ring(int count, float radius, float hp) {
        // Enemy i stands at angle 2 pi i / count. With 5 enemies at radius 2, the second is at 72
        // degrees, about (0.62, 1.90). The vector keeps the order of creation, which the volley
        // test relies on.
        std::vector<EnemyController*> ring;
        for (int i = 0; i < count; ++i) {
            const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
            ring.push_back(Enemy({radius * std::cos(a), radius * std::sin(a), 0.f}, hp));
        }
        return ring;
    }
    // Steps until the turret has shots in flight; the shots then.
    std::vector<TurretProjectile*> FirstShots() {
        // An ASSERT needs a function returning void, so a timeout is recorded as a failure and an
        // empty vector is returned. Callers check the size before they index into it.
        EXPECT_TRUE(StepUntil([this] { return !Shots().empty(); }, 120)) << "the turret never fired";
        return Shots();
    }
    // Both counts are running totals that carry over between cases, so a test notes the value
    // first and compares the difference.
    int ShotSounds() const { return audio->PlayCount("shot"); }
    int DefeatSounds() const { return audio->PlayCount("defeat"); }
};

// ---- Loading and refreshing ----

TEST_F(TurretTest, LoadingTakesEveryFigureFromTheUpgradeRows) {
    StartBattle();
    SetHp(kHp, 100.5);  // rounded, halves to even
    SetAtk(kAtk, 12.0);
    SetAtk(kAtkRange, 25.0);
    SetAtk(kAtkSpeed, 2.0);
    SetHp(kRegen, 3.0);
    SetHp(kShield, 40.0);
    // An arbitrary mark, so that a Reload which reset the firing time would show.
    turret->nextFire = 7.f;
    Reload();

    EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
    EXPECT_EQ(turret->ATK_LV, 5);
    EXPECT_EQ(turret->HP_LV, 5);
    EXPECT_EQ(turret->turretConfig, gm->configManager->turretConfig);
    EXPECT_EQ(turret->HP, 100.f);
    EXPECT_EQ(turret->HPMax, 100.f);
    EXPECT_EQ(turret->attack, 12.f);
    EXPECT_EQ(turret->RegenHP, 3.f);
    // The row holds shots per second and the field the seconds between shots: 1 / 2.0 = 0.5.
    EXPECT_EQ(turret->shootingRate, 0.5f);
    EXPECT_FLOAT_EQ(turret->attackRange, 1.35f);
    EXPECT_EQ(turret->ShieldHP, 40.f);
    EXPECT_EQ(turret->ShieldHPMax, 40.f);
    EXPECT_TRUE(turret->shieldFx->isPlaying());
    EXPECT_EQ(turret->nextFire, 7.f) << "the next shot's time is kept";

    // Together with 100.5 above, this pins the rounding: rounding halves up would have given 101
    // there, and cutting the fraction off would give 101 here.
    SetHp(kHp, 101.5);
    Reload();
    EXPECT_EQ(turret->HPMax, 102.f);

    // The range circle follows the range row in play: value x 0.5 / 25 on every axis.
    E().Step();
    EXPECT_FLOAT_EQ(turret->attackRangeSpr->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(turret->attackRangeSpr->localScale().z, 0.5f);
    // There is no Reload after this change: one frame is enough for both the range and its circle
    // to follow the row. For 75 the range is 75 x 1.35 / 25 = 4.05 and the scale 75 x 0.5 / 25 =
    // 1.5.
    SetAtk(kAtkRange, 75.0);
    E().Step();
    EXPECT_FLOAT_EQ(turret->attackRange, 75.f * 1.35f / 25.f);
    EXPECT_FLOAT_EQ(turret->attackRangeSpr->localScale().y, 1.5f);
}

TEST_F(TurretTest, TheDumpLineCarriesTheTurretsFigures) {
    StartBattle();
    SetHp(kHp, 120.0);
    SetHp(kShield, 15.0);
    SetAtk(kAtk, 12.5);
    SetAtk(kAtkSpeed, 4.0);
    Reload();
    // The hit of 20 passes by the shield of 15, which stays whole, and takes hit points from 120
    // to 100. The two therefore show up in the dump as separate, recognisable values.
    turret->Damage(20.f);  // larger than the shield
    const auto line = engine::DumpRegistry::Instance().Collect();
    // Comparing the dumped text, not parsed values, also fixes the order of the keys and the way
    // numbers are written, such as 100.0 for a whole float.
    EXPECT_EQ(line["turret"].dump(),
              R"({"HP":100.0,"HPMax":120.0,"ShieldHP":15.0,"ShieldHPMax":15.0,"attack":12.5,"attackRange":2.7,)"
              R"("shootingRate":0.25,"currentState":0})");
}

TEST_F(TurretTest, AShieldUpgradeRefillsTheShieldAndAnEmptyOneStopsItsEffect) {
    StartBattle();
    EXPECT_FALSE(turret->shieldFx->isPlaying()) << "no shield row, no shield effect";
    SetHp(kShield, 30.0);
    turret->UpdateShieldHP();
    EXPECT_EQ(turret->ShieldHP, 30.f);
    EXPECT_TRUE(turret->shieldFx->isPlaying());
    // The hit fits within the shield and lowers it to 18, so the next update has something to
    // refill.
    turret->Damage(12.f);
    turret->UpdateShieldHP();
    EXPECT_EQ(turret->ShieldHP, 30.f);
    SetHp(kShield, 0.0);
    turret->UpdateShieldHP();
    EXPECT_TRUE(turret->shieldFx->isStopped());
}

// ---- Shield and hit points ----

TEST_F(TurretTest, TheShieldTakesOnlyHitsNoLargerThanItself) {
    struct Case {
        float damage;
        float shieldAfter;
        float hpAfter;
        bool shieldFxOn;
    };
    // A hit is never split between shield and hit points. 9 leaves 10 - 9 = 1 on the shield; 10
    // empties it and stops the effect; 11 is too large, so the shield keeps its 10 and hit points
    // fall to 100 - 11 = 89.
    for (const Case c : {Case{9.f, 1.f, 100.f, true}, Case{10.f, 0.f, 100.f, false}, Case{11.f, 10.f, 89.f, true}}) {
        SCOPED_TRACE(c.damage);
        StartBattle();
        SetHp(kHp, 100.0);
        SetHp(kShield, 10.0);
        Reload();
        turret->Damage(c.damage);
        EXPECT_EQ(turret->ShieldHP, c.shieldAfter);
        EXPECT_EQ(turret->HP, c.hpAfter);
        EXPECT_EQ(turret->shieldFx->isPlaying(), c.shieldFxOn);
    }
}

TEST_F(TurretTest, RegenerationMayOvershootForOneFrameAndIsThenClamped) {
    StartBattle();
    SetHp(kHp, 100.0);
    SetHp(kRegen, 5.0);
    Reload();
    turret->HP = 99.f;
    // Stepping stops on the very frame the tick lands, which is the one frame where 99 + 5 = 104
    // can be seen. The limit of 70 frames is a little over the one second between ticks.
    ASSERT_TRUE(StepUntil([this] { return turret->HP != 99.f; }, 70)) << "no tick within a second";
    EXPECT_EQ(turret->HP, 104.f);
    E().Step();
    EXPECT_EQ(turret->HP, 100.f);
}

TEST_F(TurretTest, TheShieldRegainsATenthOfItsRegenerationValueEverySecondOfGameTime) {
    StartBattle();
    SetHp(kShield, 10.0);
    SetHp(kShieldCd, 20.0);
    Reload();
    turret->ShieldHP = 5.f;
    engine::Time::SetTimeScale(2.f);
    // At double speed each frame is 2/60 s of game time, so 29 frames stop just short of a second
    // and 31 reach 1.03 s. The tick must fall in between and adds 20 / 10 = 2, making 7.
    E().StepFrames(29);  // 0.97 s of game time
    EXPECT_EQ(turret->ShieldHP, 5.f);
    E().StepFrames(2);
    EXPECT_EQ(turret->ShieldHP, 7.f);
    EXPECT_EQ(turret->RegenShield, 20.f);
}

TEST_F(TurretTest, HealingStopsAtTheMaximum) {
    StartBattle();
    SetHp(kHp, 100.0);
    Reload();
    turret->HP = 40.f;
    turret->FillHP(25.f);
    EXPECT_EQ(turret->HP, 65.f);
    turret->FillHP(1000.f);
    EXPECT_EQ(turret->HP, 100.f);
}

// ---- Targets ----

TEST_F(TurretTest, TheTurretKeepsItsNearestTargetUntilItIsKilledOrGone) {
    StartBattle();
    SetAtk(kAtkSpeed, 0.01);  // one shot, then a long wait
    Reload();
    // The farther enemy is created first, so a turret that took the first one found would pick the
    // wrong target. The huge hit points keep both alive through the single shot.
    EnemyController* far = Enemy({2.f, 0.f, 0.f}, 1e6f);
    EnemyController* near = Enemy({0.f, 1.2f, 0.f}, 1e6f);

    E().Step();
    EXPECT_EQ(turret->currentState, TurretController::STATE::ATTACK);
    EXPECT_EQ(turret->currentTarget.get(), near) << "the nearest, not the first found";
    EXPECT_TRUE(Shots().empty()) << "the first shot comes on a later frame";

    EnemyController* nearer = Enemy({-0.8f, 0.f, 0.f}, 1e6f);
    E().StepFrames(30);
    EXPECT_EQ(turret->currentTarget.get(), near) << "no switch to a nearer enemy while attacking";

    // Killed: the turret sees hit points of 0, waits, then finds the nearest of the rest.
    near->Damage(near->HP);
    E().Step();
    EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
    E().Step();
    EXPECT_EQ(turret->currentTarget.get(), nearer);

    // Removed without dying: the reference reads as absent.
    engine::Destroy(nearer->gameObject());
    // A removal is noticed a frame later than a kill. Had the turret been waiting after the first
    // of these frames, the second would already have picked the next target, as it did after the
    // kill above.
    E().StepFrames(2);
    EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
    E().Step();
    EXPECT_EQ(turret->currentTarget.get(), far);
}

TEST_F(TurretTest, AtHomeTheTurretNeitherSearchesNorRegenerates) {
    // No battle is started, so the game stays in the home menu and the rows are loaded by a direct
    // call. Hit points are put 20 below the maximum because at full health the clamp would hide
    // any regeneration.
    SetHp(kRegen, 5.0);
    turret->LoadTurretConfig();
    turret->HP = turret->HPMax - 20.f;
    Enemy({1.f, 0.f, 0.f}, 100.f);
    E().StepSeconds(2.0);
    EXPECT_EQ(gm->currentState, GAME_STATE::HOME_MENU);
    EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
    EXPECT_TRUE(Shots().empty());
    EXPECT_EQ(turret->HP, turret->HPMax - 20.f);
}

// ---- Firing ----

TEST_F(TurretTest, AnOrdinaryShotTakesTheCloseRangeBonusWithinSixTenthsAndACriticalNever) {
    struct Case {
        float distance;
        bool crit;
        float damage;
    };
    // The bonus gives 10 x (1 + 0.5) = 15 at exactly 0.6 and nothing at 0.61. The critical hit
    // gives 10 x (1 + 1.0) = 20 although its target is close enough for the bonus.
    for (const Case c : {Case{0.6f, false, 15.f}, Case{0.61f, false, 10.f}, Case{0.5f, true, 20.f}}) {
        SCOPED_TRACE(::testing::Message() << c.distance << (c.crit ? " critical" : ""));
        StartBattle();
        SetAtk(kAtk, 10.0);
        SetAtk(kRangerBonus, 0.5);
        SetAtk(kCritChance, c.crit ? 1.0 : 0.0);
        SetAtk(kCritPer, 1.0);
        // An interval of 1 / 0.01 = 100 s leaves room for one shot per case, so the enemy's loss
        // below is that shot's damage alone.
        SetAtk(kAtkSpeed, 0.01);
        Reload();
        EnemyController* enemy = Enemy({c.distance, 0.f, 0.f}, 1000.f);
        const int soundsBefore = ShotSounds();

        const std::vector<TurretProjectile*> shots = FirstShots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]->attack, c.damage);
        EXPECT_EQ(shots[0]->isCrit, c.crit);
        EXPECT_EQ(ShotSounds(), soundsBefore + 1);
        E().StepFrames(20);
        EXPECT_EQ(enemy->HP, 1000.f - c.damage);
        gm->RemoveAllEnemies();
        E().Step();
    }
}

TEST_F(TurretTest, AVolleyAimsAtTheFirstEnemiesFoundAsManyAsTheRoundedTargetCount) {
    struct Case {
        double targets;
        int shots;
    };
    // Halves round to the even number here too: 2.5 gives 2 targets and 3.5 gives 4.
    for (const Case c : {Case{2.5, 2}, Case{3.5, 4}}) {
        SCOPED_TRACE(c.targets);
        StartBattle();
        SetAtk(kAtk, 10.0);
        SetAtk(kMultiChance, 1.0);
        SetAtk(kMultiTarget, c.targets);
        SetAtk(kAtkSpeed, 0.01);
        Reload();
        // All five stand equally far away, so distance cannot decide who is chosen. Neighbours are
        // about 2.35 apart, which keeps a shot aimed at one from touching the next.
        const std::vector<EnemyController*> ring = Ring(5, 2.f, 1000.f);
        const int soundsBefore = ShotSounds();

        EXPECT_EQ(FirstShots().size(), static_cast<size_t>(c.shots));
        EXPECT_EQ(ShotSounds(), soundsBefore) << "a volley makes no shot sound";
        E().StepFrames(40);
        // The enemies created first are hit once each, 1000 - 10 = 990, and the rest keep their
        // full hit points.
        for (size_t i = 0; i < ring.size(); ++i)
            EXPECT_EQ(ring[i]->HP, static_cast<int>(i) < c.shots ? 990.f : 1000.f) << "enemy " << i;
        gm->RemoveAllEnemies();
        E().Step();
    }
}

TEST_F(TurretTest, AVolleyWithNothingInRangeFiresNothingButStillRestartsTheInterval) {
    StartBattle();
    SetAtk(kMultiChance, 1.0);
    SetAtk(kMultiTarget, 3.0);
    SetAtk(kAtkSpeed, 1.0);
    Reload();
    Enemy({1.f, 0.f, 0.f}, 1000.f);
    E().Step();
    ASSERT_EQ(turret->currentState, TurretController::STATE::ATTACK);
    // The mask is cleared after the turret has taken its target. Cleared any earlier, the turret
    // would find nobody, stay in WAIT and never reach the volley.
    turret->enemyMask = 0;  // the volley's own search now finds nobody
    E().Step();
    EXPECT_TRUE(Shots().empty());
    EXPECT_FLOAT_EQ(turret->nextFire, engine::Time::time() + 1.f);
}

TEST_F(TurretTest, ASecondShotFollowsAfterATenthOfASecondUnlessTheTargetIsGone) {
    for (const bool targetRemoved : {false, true}) {
        SCOPED_TRACE(targetRemoved ? "target removed" : "target stays");
        StartBattle();
        SetAtk(kAtk, 10.0);
        SetAtk(kDoubleChance, 1.0);
        SetAtk(kDoublePer, 0.5);
        SetAtk(kAtkSpeed, 0.01);
        Reload();
        EnemyController* enemy = Enemy({2.f, 0.f, 0.f}, 1000.f);
        std::vector<TurretProjectile*> shots = FirstShots();
        ASSERT_EQ(shots.size(), 1u);
        // The time of the frame on which the first shot was seen, from which the delay of the
        // second is measured.
        const double firedAt = engine::Time::timeAsDouble();
        // Removes the target inside the tenth of a second between the two shots.
        if (targetRemoved) engine::Destroy(enemy->gameObject());

        // Every shot seen from now on, with its damage and when it was first seen.
        std::set<TurretProjectile*> seen(shots.begin(), shots.end());
        // Shots are told apart by their object, and finished ones are reused from the pool, so the
        // first must still be in flight when the second leaves or it would not count as new. The
        // 20 frames watched are 0.33 s, well past the 0.1 s delay.
        std::vector<float> later;
        double secondAt = 0.0;
        for (int frame = 0; frame < 20; ++frame) {
            E().Step();
            for (TurretProjectile* s : Shots())
                if (seen.insert(s).second) {
                    later.push_back(s->attack);
                    secondAt = engine::Time::timeAsDouble();
                }
        }
        if (targetRemoved) {
            EXPECT_TRUE(later.empty());
        } else {
            ASSERT_EQ(later.size(), 1u);
            EXPECT_EQ(later[0], 5.f);
            // Times are seen a whole frame at a time, so the delay may be off by up to a frame and
            // a half, 0.025 s.
            EXPECT_NEAR(secondAt - firedAt, 0.1, 1.5 / 60.0);
            E().StepFrames(20);
            // Both shots have landed: 1000 - 10 - 5 = 985.
            EXPECT_EQ(enemy->HP, 985.f);
        }
        gm->RemoveAllEnemies();
        E().Step();
    }
}

TEST_F(TurretTest, TheRateOfFireFollowsTheSpeedRowAndTheGameSpeed) {
    struct Case {
        float timeScale;
        int minShots, maxShots;  // in three seconds of real time, at two shots a second of game time
    };
    // Three real seconds hold 3 x 2 = 6 shots at normal speed and 6 x 2 = 12 at double speed. One
    // more is allowed because a shot may fall at both ends of the span.
    for (const Case c : {Case{1.f, 6, 7}, Case{2.f, 12, 13}}) {
        SCOPED_TRACE(c.timeScale);
        StartBattle();
        SetAtk(kAtkSpeed, 2.0);
        Reload();
        EXPECT_EQ(turret->shootingRate, 0.5f);
        Enemy({1.5f, 0.f, 0.f}, 1e6f);
        engine::Time::SetTimeScale(c.timeScale);
        // Shots are counted by their sound, since those that land within the three seconds are no
        // longer in flight at the end.
        const int before = ShotSounds();
        E().StepSeconds(3.0);
        const int shots = ShotSounds() - before;
        EXPECT_GE(shots, c.minShots);
        EXPECT_LE(shots, c.maxShots);
        engine::Time::SetTimeScale(1.f);
        gm->RemoveAllEnemies();
        E().Step();
    }
}

TEST_F(TurretTest, TheTurretShootsDownEnemiesWalkingAtIt) {
    StartBattle();
    SetAtk(kAtk, 10.0);
    SetAtk(kAtkSpeed, 4.0);
    SetHp(kHp, 1000.0);
    Reload();
    const int killsBefore = gm->currentKilledEnemy;
    // These enemies are removed during the test, so they are held by references that then read as
    // absent; plain pointers could not be checked afterwards.
    std::vector<engine::Ref<EnemyController>> walkers;
    for (int i = 0; i < 8; ++i) {
        const float a = 2.f * std::numbers::pi_v<float> * static_cast<float>(i) / 8.f;
        walkers.emplace_back(Enemy({3.2f * std::cos(a), 5.f * std::sin(a), 0.f}, 20.f, /*frozen=*/false));
    }
    // The limit is 3600 frames, a minute at 60 frames a second. At 10 a shot each walker needs
    // about two hits, so some 16 shots, or 4 s of firing, besides the time the walkers take to
    // come into range.
    ASSERT_TRUE(StepUntil([&] { return gm->currentKilledEnemy == killsBefore + 8; }, 60 * 60))
        << gm->currentKilledEnemy - killsBefore << " of 8 killed";
    E().Step();
    for (const auto& w : walkers) EXPECT_FALSE(w) << "a dead enemy is removed";
    EXPECT_GT(turret->HP, 0.f);
    // Gives the turret time to notice that its last target is gone and to fall back to WAIT.
    E().StepFrames(10);
    EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
}

// ---- Defeat and revival ----

TEST_F(TurretTest, DefeatOpensTheReviveOfferOrTheResultAfterOneSecond) {
    for (const int revives : {1, 0}) {
        SCOPED_TRACE(revives);
        StartBattle();
        // Both views are hidden first, so that one left open by the previous case cannot be taken
        // for this case's result.
        Revive()->HideView();
        Result()->HideView();
        gm->remainRetrive = revives;
        const int soundsBefore = DefeatSounds();

        turret->Damage(turret->HPMax);
        EXPECT_EQ(turret->HP, 0.f);
        EXPECT_EQ(turret->currentState, TurretController::STATE::DEFEAT);
        EXPECT_EQ(gm->currentState, GAME_STATE::GAME_OVER);

        // The checks close in on the one-second delay: nothing has happened at 0.9 s, the sound
        // has played by 1.1 s, and the view is up by 1.35 s.
        E().StepSeconds(0.9);
        EXPECT_FALSE(Shown(Revive()));
        EXPECT_FALSE(Shown(Result()));
        EXPECT_EQ(DefeatSounds(), soundsBefore);
        E().StepSeconds(0.2);
        EXPECT_EQ(DefeatSounds(), soundsBefore + 1);
        E().StepSeconds(0.25);  // the view's fade-in
        EXPECT_EQ(Shown(Revive()), revives == 1);
        EXPECT_EQ(Shown(Result()), revives == 0);

        // One defeat is reported once: later hits are ignored.
        turret->Damage(50.f);
        // Longer than the one-second delay, so a second report set off by the late hit would have
        // played its sound by now.
        E().StepSeconds(1.5);
        EXPECT_EQ(turret->HP, 0.f);
        EXPECT_EQ(DefeatSounds(), soundsBefore + 1);
    }
}

TEST_F(TurretTest, ARevivalKillsEveryEnemyWithinThreeTimesTheRangeWithTheirCoinAndRefillsTheTurret) {
    StartBattle();
    SetAtk(kAtkRange, 25.0);  // range 1.35, cleared within 4.05
    SetHp(kHp, 100.0);
    SetHp(kShield, 20.0);
    Reload();
    // The distances fall on both sides of 3 x 1.35 = 4.05. With a million hit points each, none
    // can fall to the turret's own shots, so the kills counted below come from the revival.
    const std::vector<EnemyController*> inside = {Enemy({1.f, 0.f, 0.f}, 1e6f), Enemy({3.5f, 0.f, 0.f}, 1e6f),
                                                  Enemy({0.f, -3.6f, 0.f}, 1e6f)};
    EnemyController* outside = Enemy({0.f, 4.7f, 0.f}, 1e6f);
    gm->remainRetrive = 1;
    turret->Damage(120.f);  // larger than the shield: all of it on hit points
    ASSERT_EQ(gm->currentState, GAME_STATE::GAME_OVER);
    E().StepSeconds(1.2);
    ASSERT_TRUE(Shown(Revive()));

    const int killsBefore = gm->currentKilledEnemy;
    const int coinBefore = gm->goldInGame;
    gm->Retrive();
    // The kills and states are read before another frame is stepped, while the dead enemies still
    // exist and their pointers can be used.
    EXPECT_EQ(gm->currentKilledEnemy, killsBefore + 3);
    for (EnemyController* e : inside) EXPECT_EQ(e->currentState(), EnemyController::STATE::DIE);
    EXPECT_NE(outside->currentState(), EnemyController::STATE::DIE);
    EXPECT_EQ(gm->currentState, GAME_STATE::PLAYING);
    EXPECT_EQ(turret->currentState, TurretController::STATE::WAIT);
    EXPECT_EQ(turret->HP, 100.f);
    EXPECT_EQ(turret->ShieldHP, 20.f);

    // Each kill drops its coin on the game manager 0.4 s later, after the enemy has gone.
    const int coin = engine::RoundToInt(static_cast<float>(gm->configManager->enemyConfig->enemyList.at(0).baseKillCoin) *
                                        EnemyController::KILL_COIN_MULTIPLIER);
    // With a coin of 0 the final check would pass even if nothing had been dropped.
    ASSERT_GT(coin, 0);
    // Stops at 0.3 s, before the drop, and then at 0.5 s, after it, when all three coins have been
    // added.
    E().StepSeconds(0.3);
    EXPECT_EQ(gm->goldInGame, coinBefore);
    E().StepSeconds(0.2);
    EXPECT_EQ(gm->goldInGame, coinBefore + 3 * coin);
}

}  // namespace
}  // namespace game
