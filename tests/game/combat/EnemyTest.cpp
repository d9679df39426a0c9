/*
 * Checks enemies in a running battle: what spawning derives from the type record and the wave, how
 * they walk, strike and stand still as the game state changes, how the turret's defences alter a
 * strike, and what a death pays. A test sets the type, wave and upgrade rows first, because
 * spawning reads them once, then spawns an enemy and steps the engine. Results are read from the
 * enemy, the turret's hit points and the game manager's counters. Strikes and coins come with a
 * delay, so the stepped times are chosen to fall between those events.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/audio/NullHapticsBackend.h"
#include "engine/log/LogCapture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyFixture.h"
#include "game/combat/EnemyProjectile.h"
#include "game/scenes/SceneParts.h"
#include "game/settings/AudioManager.h"

namespace game {
namespace {

using engine::Vector3;
using STATE = EnemyController::STATE;

// Melee enemies stand this far from the turret (at the origin) and strike at once.
constexpr Vector3 kAtTheTurret{-0.9f, 0.f, 0.f};

// Adds the wait for a first strike. 0.25 s leaves 0.1 s to spare after the blow at 0.15 s, yet is
// well short of the second strike, which comes 1 s after the first at the default attack speed.
class EnemyTest : public testing::EnemyFixture {
protected:
    // Seconds until the first strike of an enemy placed in range lands: its first frame starts
    // the strike, which hits 0.15 s later.
    static constexpr double kFirstHit = 0.25;
};

// ---- Spawning ----

TEST_F(EnemyTest, WaveGrowthScalesHitPointsAttackAndKillCoin) {
    struct Case {
        int wave;
        float hp, attack;
        int coin;  // dropped: (base + growth) × 3
    };
    // Hit points +20 % and attack +10 % a wave; 2 coin more every 3 waves.
    const Case cases[] = {
        {0, 10.f, 10.f, 3}, {2, 14.f, 12.f, 3}, {3, 16.f, 13.f, 9}, {5, 20.f, 15.f, 9}, {6, 22.f, 16.f, 15},
    };
    // Growth is linear on the base, not compounded: at wave 5 hit points are 10 × (1 + 5 × 0.2) =
    // 20 and attack is 10 × 1.5 = 15. The coin grows by whole steps: 5 / 3 gives 1 step, so (1 +
    // 2) × 3 = 9, and wave 6 gives 2 steps, so (1 + 4) × 3 = 15.
    UseType(Type(10.f, 10.f), {.waveUpAtk = 0.1f, .waveUpHP = 0.2f, .waveCountForUpCoin = 3, .waveUpCoin = 2});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wave);
        // The wave must be set before Spawn, which copies it into the enemy and initialises from
        // it.
        gm->enemyGenerator->currentWave = c.wave;
        EnemyController* enemy = Spawn({-3.f, 0.f, 0.f});
        EXPECT_FLOAT_EQ(enemy->HP, c.hp);
        EXPECT_FLOAT_EQ(enemy->attack, c.attack);

        const int coinBefore = gm->goldInGame;
        enemy->Damage(1000.f);
        E().StepSeconds(0.35);
        EXPECT_EQ(gm->goldInGame, coinBefore) << "the coin drops 0.4 s after the kill";
        E().StepSeconds(0.1);
        EXPECT_EQ(gm->goldInGame - coinBefore, c.coin);
    }
}

TEST_F(EnemyTest, WithoutACoinStepTheKillCoinNeverGrows) {
    // A step of 0 waves means no growth, and must not end in a division by zero. Even at wave 30
    // the coin stays at the base, 2 × 3 = 6, though each step would add 5.
    UseType(Type(10.f, 10.f, 0.f, 1.f, 0.f, 2), {.waveCountForUpCoin = 0, .waveUpCoin = 5});
    gm->enemyGenerator->currentWave = 30;
    EnemyController* enemy = Spawn({-3.f, 0.f, 0.f});
    const int coinBefore = gm->goldInGame;
    enemy->Damage(1000.f);
    E().StepSeconds(0.5);
    EXPECT_EQ(gm->goldInGame - coinBefore, 6);
}

TEST_F(EnemyTest, SpawningSetsReachIntervalDirectionAndFacingOnce) {
    // Both enemies share one type record, so their different reach comes from their kind alone. An
    // attack speed of 4 strikes a second becomes an interval of 1 / 4 = 0.25 s.
    UseType(Type(10.f, 10.f, 20.f, 4.f, 25.f));
    EnemyController* left = Spawn({-3.f, -3.f, 0.f}, EnemyKind::Walker);
    EnemyController* right = Spawn({3.f, 1.f, 0.f}, EnemyKind::Shooter);

    EXPECT_FLOAT_EQ(left->attackSpeed, 0.25f);
    EXPECT_FLOAT_EQ(left->attackRange(), gm->enemyAttackRange) << "melee enemies stop at the game's melee reach";
    EXPECT_FLOAT_EQ(right->attackRange(), 25.f * 1.35f / 25.f) << "ranged reach is in the turret's range units";
    EXPECT_EQ(left->currentState(), STATE::MOVE);

    // Each faces the turret by the sign of its x scale.
    for (EnemyController* e : {left, right}) {
        const Vector3 scale = e->transform()->localScale();
        // Only the sign of x may differ from y; a change in its size would stretch the enemy as it
        // turns.
        EXPECT_FLOAT_EQ(std::fabs(scale.x), scale.y);
        EXPECT_EQ(scale.z, 0.f);
    }
    EXPECT_GT(left->transform()->localScale().x, 0.f);
    EXPECT_LT(right->transform()->localScale().x, 0.f);

    // The walk is a straight line at moveSpeed × 0.05 units a second.
    E().Step();  // first frame: start and the first step
    const Vector3 from = left->transform()->position();
    E().StepSeconds(1.0);
    const Vector3 to = left->transform()->position();
    // A speed of 20 × 0.05 is 1 unit in the second stepped. The enemy starts about 4.2 units away,
    // so it does not reach the turret and stop meanwhile.
    EXPECT_NEAR(Vector3::Distance(from, to), 1.f, 1e-3f);
    EXPECT_NEAR(to.x - from.x, to.y - from.y, 1e-4f) << "along the line to the turret";
}

TEST_F(EnemyTest, TheSlowActsOnlyFromTheThirdAttackSetOnAndAgainOnResume) {
    // A chance of 1 makes the slow certain, so the unlock level alone decides whether 10 becomes
    // 5. Levels count from 0, which makes 2 the third set.
    SetAtk(kSlowChance, 1.0);
    SetAtk(kSlowPer, 0.5);
    UseType(Type(10.f, 10.f, 10.f));
    const struct {
        int unlockLevel;
        float speed;
    } cases[] = {{0, 10.f}, {1, 10.f}, {2, 5.f}, {3, 5.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unlockLevel);
        gm->turretUnlockAtkLevel = c.unlockLevel;
        EXPECT_FLOAT_EQ(Spawn({-3.f, 0.f, 0.f})->moveSpeed(), c.speed);
    }

    // A resuming enemy is tested afresh: here the chance has gone meanwhile.
    gm->turretUnlockAtkLevel = 2;
    EnemyController* enemy = Spawn({-3.f, 2.f, 0.f});
    EXPECT_FLOAT_EQ(enemy->moveSpeed(), 5.f);
    SetAtk(kSlowChance, 0.0);
    // The game over puts the enemy to idle, and the return to play makes it start moving anew. Its
    // speed is then taken from the type again, so the earlier slow does not stick.
    gm->currentState = GAME_STATE::GAME_OVER;
    E().StepFrames(2);
    gm->currentState = GAME_STATE::PLAYING;
    E().Step();
    EXPECT_EQ(enemy->currentState(), STATE::MOVE);
    EXPECT_FLOAT_EQ(enemy->moveSpeed(), 10.f);
}

// ---- The battle's state ----

TEST_F(EnemyTest, EnemiesStandStillOutsideABattleAndResumeAfterARevive) {
    UseType(Type(10.f, 10.f, 20.f));
    EnemyController* walking = Spawn({-3.f, 0.f, 0.f});
    EnemyController* striking = Spawn(kAtTheTurret);
    // Long enough for the strike to begin, too short for it to land at 0.15 s.
    E().StepSeconds(0.1);
    ASSERT_EQ(striking->currentState(), STATE::ATTACK);
    auto* animator = walking->GetComponent<engine::Animator>();

    E().StepSeconds(0.3);  // the first strike is over

    // At home nothing moves and nothing changes.
    gm->currentState = GAME_STATE::HOME_MENU;
    Vector3 at = walking->transform()->position();
    const float hp = turret->HP;
    E().StepSeconds(2.0);
    EXPECT_EQ(walking->transform()->position(), at);
    EXPECT_EQ(walking->currentState(), STATE::MOVE);
    EXPECT_EQ(striking->currentState(), STATE::ATTACK);
    EXPECT_FLOAT_EQ(turret->HP, hp);

    // After a defeat or a victory enemies stand idle.
    for (GAME_STATE over : {GAME_STATE::GAME_OVER, GAME_STATE::WIN}) {
        SCOPED_TRACE(static_cast<int>(over));
        gm->currentState = over;
        E().StepSeconds(2.0);
        EXPECT_EQ(walking->transform()->position(), at);
        EXPECT_EQ(walking->currentState(), STATE::IDLE);
        EXPECT_EQ(striking->currentState(), STATE::IDLE);
        EXPECT_EQ(walking->moveSpeed(), 0.f);
        EXPECT_FALSE(animator->GetBool("Walk"));
        EXPECT_FALSE(animator->GetBool("Attack"));
    }

    // Back in play they walk on; one standing in range strikes again.
    gm->currentState = GAME_STATE::PLAYING;
    // One second gives the walker 20 × 0.05 = 1 unit of path and the striker time for a new blow.
    E().StepSeconds(1.0);
    EXPECT_EQ(walking->currentState(), STATE::MOVE);
    EXPECT_FLOAT_EQ(walking->moveSpeed(), 20.f);
    EXPECT_LT(Vector3::Distance(walking->transform()->position(), {}), Vector3::Distance(at, {}));
    EXPECT_TRUE(animator->GetBool("Walk"));
    EXPECT_EQ(striking->currentState(), STATE::ATTACK);
    EXPECT_LT(turret->HP, hp);
}

// ---- Attacks and the turret's defences ----

TEST_F(EnemyTest, ResistanceWearsDownTheSameEnemysAttackStrikeAfterStrike) {
    SetHp(kResistance, 0.1);
    UseType(Type(100.f, 100.f, 0.f, 1.f));
    // The cast holds only while the null backend is the one installed. It is cleared so that the
    // counts below start from this enemy's strikes.
    auto& haptics = static_cast<engine::NullHapticsBackend&>(engine::Haptics::Current());
    haptics.Clear();
    EnemyController* enemy = Spawn(kAtTheTurret);

    std::vector<float> hits;
    float before = turret->HP;
    E().StepSeconds(kFirstHit);
    // Each turn records the strike that has already landed and then steps to the next one. The
    // last step therefore lands a fourth strike that is not in the list but shows in the attack,
    // 100 × 0.9^4 = 65.61, and in the haptics count.
    for (int strike = 0; strike < 3; ++strike) {
        hits.push_back(before - turret->HP);
        before = turret->HP;
        E().StepSeconds(1.0);
    }
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_FLOAT_EQ(hits[0], 90.f);
    EXPECT_FLOAT_EQ(hits[1], 81.f);
    EXPECT_NEAR(hits[2], 72.9f, 1e-3f);
    EXPECT_NEAR(enemy->attack, 65.61f, 1e-3f) << "four strikes so far: the fifth starts from what is left";
    // Each strike is felt while vibration is on; with it off, none is.
    EXPECT_EQ(haptics.Count(engine::HapticType::MediumImpact), 4);
    AudioManager::instance->isVibration = false;
    // A fifth strike lands in this second, so an unchanged count shows that the setting was
    // obeyed.
    E().StepSeconds(1.0);
    EXPECT_EQ(haptics.Count(engine::HapticType::MediumImpact), 4);
    AudioManager::instance->isVibration = true;
}

TEST_F(EnemyTest, OneDodgeDisarmsAnEnemyForTheRestOfItsLife) {
    engine::LogCapture log;
    // A chance of 1 makes the dodge certain. It sets the enemy's stored attack to 0 instead of
    // skipping one blow, which is why the enemy stays harmless after the chance is gone.
    SetHp(kDodge, 1.0);
    UseType(Type(100.f, 40.f));
    EnemyController* enemy = Spawn(kAtTheTurret);
    E().StepSeconds(kFirstHit);
    EXPECT_FLOAT_EQ(TurretLoss(), 0.f);
    EXPECT_EQ(enemy->attack, 0.f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Ne don 1"));

    // No more dodging from here on: the dodged enemy still hits for nothing, a new one hurts.
    SetHp(kDodge, 0.0);
    EnemyController* fresh = Spawn({0.f, 0.9f, 0.f});
    // The fresh enemy's blows land at about 0.15, 1.15 and 2.15 s; the fourth would come just
    // after the 3 s. The first enemy goes on striking meanwhile, with an attack of 0.
    E().StepSeconds(3.0);
    EXPECT_EQ(enemy->attack, 0.f);
    EXPECT_FLOAT_EQ(TurretLoss(), 3 * 40.f) << "only the fresh enemy hurts, three times";
    EXPECT_FLOAT_EQ(fresh->attack, 40.f);
}

TEST_F(EnemyTest, ReturnedDamageHurtsTheAttackerAndShrinksItsAttack) {
    struct Case {
        const char* what;
        double returnPer;
        float enemyHP;
        float enemyHPAfter;
        float turretLoss;
        bool killed;
    };
    // With a quarter returned, the attack of 100 splits into 25 for the enemy and 75 for the
    // turret. In the second case those 25 are exactly what the enemy has left. When all is
    // returned the attack falls to 0, and the enemy loses nothing either.
    const Case cases[] = {
        {"a quarter returned", 0.25, 100.f, 75.f, 75.f, false},
        // Killed by its own returned hit, the enemy still lands the strike.
        {"the return kills", 0.25, 25.f, 0.f, 75.f, true},
        {"all returned: nothing left to return or deliver", 1.0, 100.f, 100.f, 0.f, false},
    };
    SetHp(kReturnChance, 1.0);
    UseType(Type(100.f, 100.f, 0.f, 1.f, 0.f, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetHp(kReturnPer, c.returnPer);
        const float turretBefore = turret->HP;
        const int killsBefore = gm->currentKilledEnemy;
        const int coinBefore = gm->goldInGame;
        EnemyController* enemy = Spawn(kAtTheTurret);
        // Set after Spawn, because initialising the enemy fills its hit points from the type.
        enemy->HP = c.enemyHP;
        engine::Ref<EnemyController> ref(enemy);

        E().StepSeconds(kFirstHit);
        EXPECT_FLOAT_EQ(turretBefore - turret->HP, c.turretLoss);
        if (c.killed) {
            EXPECT_FALSE(ref) << "gone at the end of the frame it died in";
            EXPECT_EQ(gm->currentKilledEnemy, killsBefore + 1);
            E().StepSeconds(0.5);
            EXPECT_EQ(gm->goldInGame, coinBefore + 3) << "a death by returned damage pays like any other";
        } else {
            ASSERT_TRUE(ref);
            EXPECT_FLOAT_EQ(enemy->HP, c.enemyHPAfter);
            EXPECT_FLOAT_EQ(enemy->attack, c.turretLoss) << "the attack keeps the value it was delivered with";
            // A survivor would strike again during the next case and spoil its turret loss. The
            // step lets the destruction take effect.
            engine::Destroy(enemy->gameObject());
            E().Step();
        }
    }
}

TEST_F(EnemyTest, ARangedEnemyFiresAShotThatFliesToTheTurret) {
    // A range of 30 is 1.62 units, so the shooter first walks in from 3. Half a strike a second
    // puts 2 s between shots, which keeps the first one alone in flight.
    UseType(Type(10.f, 12.f, 20.f, 0.5f, 30.f));
    EnemyController* shooter = Spawn({-3.f, 0.f, 0.f}, EnemyKind::Shooter);
    ASSERT_TRUE(StepUntil([&] { return shooter->currentState() == STATE::ATTACK; }));
    EXPECT_LE(Vector3::Distance(shooter->transform()->position(), {}), 30.f * 1.35f / 25.f);
    const Vector3 stoodAt = shooter->transform()->position();

    ASSERT_TRUE(StepUntil([] { return EnemyProjectile::LiveCount() == 1; }, 30));
    auto* shot = engine::FindObjectOfType<EnemyProjectile>();
    EXPECT_FLOAT_EQ(shot->attack, 12.f);
    // The aim is taken from the muzzle, not from the enemy's own position; the two give different
    // angles.
    const Vector3 aim = (Vector3{} - shooter->firePos->position()).Normalized();
    EXPECT_NEAR(shot->transform()->right().x, aim.x, 1e-4f) << "turned along its flight, at the turret";
    EXPECT_NEAR(shot->transform()->right().y, aim.y, 1e-4f);
    // Per frame, not per second: 0.035 units whatever the frame time.
    const Vector3 p0 = shot->transform()->position();
    E().Step();
    EXPECT_NEAR(Vector3::Distance(shot->transform()->position(), p0), 0.035f, 1e-5f);

    // At 0.035 units a frame the 1.62 units take fewer than 50 frames, so the shot arrives well
    // before the limit and before the next one is fired.
    ASSERT_TRUE(StepUntil([] { return EnemyProjectile::LiveCount() == 0; }, 120));
    EXPECT_FLOAT_EQ(TurretLoss(), 12.f);
    EXPECT_EQ(shooter->transform()->position(), stoodAt) << "a shooter stands while it fires";
}

// ---- Damage and death ----

TEST_F(EnemyTest, DeathCountsPaysHealsByTheBaseHitPointsAndHappensOnce) {
    SetHp(kLifeLeak, 0.5);
    // The growth of 1 a wave makes 10 × (1 + 3) = 40 hit points, so a heal worked out from the
    // grown value would give 20 instead of 5.
    UseType(Type(10.f, 1.f, 0.f, 1.f, 0.f, 2), {.waveUpHP = 1.f});
    gm->enemyGenerator->currentWave = 3;  // 40 hit points
    turret->HP = 500.f;
    EnemyController* boss = Spawn({-3.f, 0.f, 0.f}, EnemyKind::Boss);
    EXPECT_FLOAT_EQ(boss->HP, 40.f);
    auto* col = boss->GetComponent<engine::BoxCollider2D>();
    EXPECT_TRUE(col->enabled());
    engine::Ref<EnemyController> ref(boss);

    boss->Damage(39.f);
    EXPECT_FLOAT_EQ(boss->HP, 1.f);
    // Two hits in one frame: the second finds it dead.
    boss->Damage(1.f);
    boss->Damage(50.f);
    EXPECT_EQ(boss->currentState(), STATE::DIE);
    // The collider goes off at the moment of death, while the object itself lasts until the end of
    // the frame.
    EXPECT_FALSE(col->enabled());
    EXPECT_EQ(gm->currentKilledEnemy, 1);
    EXPECT_EQ(gm->currentKilledBoss, 1);
    EXPECT_FLOAT_EQ(turret->HP, 505.f) << "half of the type's 10 hit points, not of the grown 40";

    // Reading the coin after the death is still in time, since it is paid 0.4 s later.
    const int coinBefore = gm->goldInGame;
    E().Step();
    EXPECT_FALSE(ref);
    E().StepSeconds(0.5);
    EXPECT_EQ(gm->goldInGame - coinBefore, 6);

    // The life leak stops at the turret's maximum.
    turret->HP = turret->HPMax - 1.f;
    Spawn({-3.f, 0.f, 0.f})->Damage(1000.f);
    EXPECT_FLOAT_EQ(turret->HP, turret->HPMax);
    EXPECT_EQ(gm->currentKilledBoss, 1) << "a walker is no boss";
}

TEST_F(EnemyTest, TheDumpCountsTheEnemiesStillFighting) {
    UseType(Type(10.f, 1.f));
    EXPECT_EQ(DumpEnemiesAlive(), 0);
    EnemyController* first = Spawn({-3.f, 0.f, 0.f});
    Spawn({3.f, 0.f, 0.f});
    Spawn({0.f, 3.f, 0.f});
    EXPECT_EQ(DumpEnemiesAlive(), 3);
    first->Damage(100.f);
    EXPECT_EQ(DumpEnemiesAlive(), 2) << "a dying enemy no longer counts, before it is gone";
    // Once the dead enemy is really gone the count must stay at 2, or it would have been taken off
    // twice.
    E().Step();
    EXPECT_EQ(DumpEnemiesAlive(), 2);
    // The count falls to 0 at once, without a step in between.
    gm->RemoveAllEnemies();
    EXPECT_EQ(DumpEnemiesAlive(), 0);
}

// ---- The templates ----

// Every kind shows its walk while walking and its strike while striking, then stands.
TEST_F(EnemyTest, EveryKindWalksAndStrikesVisibly) {
    for (int kind = 0; kind < EnemyKind::Count; ++kind) {
        SCOPED_TRACE(kind);
        // The walk from 2 units to a reach of about 1 takes around a second, which leaves time to
        // compare two walking frames. With 1000 hit points and an attack of 1 neither side falls
        // during the test.
        UseType(Type(1000.f, 1.f, 20.f, 1.f, 20.f));
        EnemyController* enemy = Spawn({-2.f, 0.f, 0.f}, kind);
        auto* animator = enemy->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(enemy->gameObject()->tag, "Enemy");

        // What a strike or a step changes: the frame, or the pose of some part.
        std::vector<engine::SpriteRenderer*> parts;
        enemy->gameObject()->GetComponentsInChildren(parts);
        auto look = [&parts] {
            // The animator's state alone does not move the parts, so without this call both looks
            // would hold stale poses.
            engine::Animator::ApplyAll();  // as drawing does: the parts show the animation now
            std::vector<float> v;
            // A changed sprite counts as a changed look through its name's hash. The remainder of
            // 1000 keeps the number small enough for a float to hold exactly.
            for (auto* r : parts) v.insert(v.end(), {r->pose.offset.x, r->pose.offset.y, r->pose.scale.x, r->pose.rotation,
                                                     static_cast<float>(std::hash<std::string>{}(r->sprite) % 1000)});
            return v;
        };

        E().StepFrames(2);
        EXPECT_EQ(animator->currentState(), "Walk");
        const auto walking = look();
        E().StepSeconds(0.2);
        EXPECT_NE(look(), walking) << "the walk moves";

        ASSERT_TRUE(StepUntil([&] { return enemy->currentState() == STATE::ATTACK; }));
        // The enemy's state changes first and the animator may follow some frames later, so each
        // has its own wait.
        ASSERT_TRUE(StepUntil([&] { return animator->currentState() == "Attack"; }, 5));
        const auto windUp = look();
        E().StepSeconds(0.2);
        EXPECT_NE(look(), windUp) << "the strike moves";
        // Half a second after the wind-up the strike is over, while the next is not due until a
        // full second has passed.
        E().StepSeconds(0.3);
        EXPECT_EQ(animator->currentState(), "Idle") << "between strikes it stands";
        // Each kind is tried alone; the step completes the removal before the next one is spawned.
        engine::Destroy(enemy->gameObject());
        E().Step();
    }
}

}  // namespace
}  // namespace game
