#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Random.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyFixture.h"
#include "game/core/GameManager.h"

namespace game {
namespace {

using engine::Vector3;
using STATE = EnemyController::STATE;

// What a turret shot's hit adds: bounce, stun, knock back, dead hit. The turret holds its fire
// (its range is 0); the test fires the shots, and enemies take the type it gives them.
class HitEffectsTest : public testing::EnemyFixture {
protected:
    static constexpr int kBounceChance = 9, kBouncePer = 10, kBounceTarget = 11, kStunChance = 13, kStunTime = 14,
                         kKnockBackChance = 17, kDeadHitChance = 18;

    // A shot from just left of `enemy`, flying right at it.
    TurretProjectile* ShootAt(const EnemyController* enemy, float attack, bool crit = false) {
        const Vector3 at = enemy->transform()->position();
        return Shot({at.x - 0.5f, at.y, 0.f}, {1.f, 0.f, 0.f}, 0.1f, attack, crit);
    }
    static bool InFlight(const TurretProjectile* shot) { return shot->gameObject()->activeInHierarchy(); }
    static float DistanceToTurret(const EnemyController* enemy) {
        return Vector3::Distance(enemy->transform()->position(), Vector3{});
    }
    static bool StarsShown(const EnemyController* enemy) {
        return enemy->stunStars() && enemy->stunStars()->activeInHierarchy();
    }
};

// ---- Drawing the chances ----

// A chance of 0, where each of these rows starts, draws no number, so a battle without them is the
// battle it was before they acted; a chance above 0 draws once per hit, a dead hit not on a boss.
TEST_F(HitEffectsTest, EachEffectDrawsOnlyWhenItsChanceIsAboveZero) {
    // What the catalogue gives a fresh player: every chance of these rows at 0.
    const auto& rows = gm->dataManager->turretAttackUpgradeData;
    for (int row : {kBounceChance, kStunChance, kKnockBackChance, kDeadHitChance})
        ASSERT_EQ(rows.at(row).currentValue, 0.0) << rows.at(row).nameID;

    struct Case {
        const char* name;
        std::vector<int> rows;  // set to a chance so small that it never comes up
        int kind;
        int draws;
    };
    const Case cases[] = {
        {"all at the start", {}, EnemyKind::Walker, 0},
        {"dead hit", {kDeadHitChance}, EnemyKind::Walker, 1},
        {"dead hit on a boss", {kDeadHitChance}, EnemyKind::Boss, 0},
        {"stun", {kStunChance}, EnemyKind::Walker, 1},
        {"knock back", {kKnockBackChance}, EnemyKind::Walker, 1},
        {"bounce", {kBounceChance}, EnemyKind::Walker, 1},
        {"all four", {kDeadHitChance, kStunChance, kKnockBackChance, kBounceChance}, EnemyKind::Walker, 4},
    };
    UseType(Type(1000.f, 0.f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int row : {kBounceChance, kStunChance, kKnockBackChance, kDeadHitChance}) SetAtk(row, 0.0);
        for (int row : c.rows) SetAtk(row, 1e-12);
        EnemyController* enemy = Enemy({-2.f, 1.f, 0.f}, 1000.f, true, c.kind);
        TurretProjectile* shot = ShootAt(enemy, 10.f);

        constexpr std::uint32_t kSeed = 5;
        engine::Random::InitState(kSeed);
        std::vector<std::uint32_t> sequence;
        for (int i = 0; i < 8; ++i) sequence.push_back(engine::Random::NextBits());
        engine::Random::InitState(kSeed);
        ASSERT_TRUE(StepUntil([&] { return !InFlight(shot); }, 20));
        EXPECT_EQ(enemy->HP, 990.f);
        const std::uint32_t next = engine::Random::NextBits();
        int drawn = 0;
        while (drawn < static_cast<int>(sequence.size()) && sequence[static_cast<std::size_t>(drawn)] != next) ++drawn;
        EXPECT_EQ(drawn, c.draws);
        gm->RemoveAllEnemies();
        E().Step();
    }
}

// ---- Bounce ----

TEST_F(HitEffectsTest, ABouncingShotFliesOnToTheNearestEnemyItHasNotHitForItsShareOfTheDamage) {
    SetAtk(kBounceChance, 1.0);
    SetAtk(kBouncePer, 0.5);
    SetAtk(kBounceTarget, 2.0);
    // From A the nearest is B; from B it is A, which the shot has hit, so C; then no bounce is left
    // for D, the nearest to C.
    EnemyController* a = Enemy({-3.f, 0.f, 0.f}, 100.f);
    EnemyController* b = Enemy({-2.f, 0.f, 0.f}, 100.f);
    EnemyController* c = Enemy({-2.f, 1.2f, 0.f}, 100.f);
    EnemyController* d = Enemy({-1.f, 1.2f, 0.f}, 100.f);
    const int labelsBefore = Spawned(gm->effectFLoatingTxt);
    TurretProjectile* shot = ShootAt(a, 20.f, true);

    ASSERT_TRUE(StepUntil([&] { return a->HP < 100.f; }, 20));
    EXPECT_EQ(a->HP, 80.f) << "the critical shot's full damage";
    EXPECT_TRUE(InFlight(shot)) << "it flies on";
    EXPECT_EQ(shot->bounceTarget(), b);
    EXPECT_EQ(shot->bouncesLeft(), 1);
    EXPECT_EQ(shot->attack, 10.f) << "half of its 20";

    ASSERT_TRUE(StepUntil([&] { return !InFlight(shot); }, 120));
    EXPECT_EQ(a->HP, 80.f);
    EXPECT_EQ(b->HP, 90.f);
    EXPECT_EQ(c->HP, 90.f);
    EXPECT_EQ(d->HP, 100.f) << "two further enemies at most";
    EXPECT_EQ(Spawned(gm->effectFLoatingTxt) - labelsBefore, 1) << "the critical label shows at the first hit only";
}

TEST_F(HitEffectsTest, ABounceNeedsAnEnemyInReachAndFliesStraightOnWhenItsTargetFalls) {
    SetAtk(kBounceChance, 1.0);
    SetAtk(kBouncePer, 0.5);
    SetAtk(kBounceTarget, 3.0);

    // The only other enemy stands out of reach (its body a little further than the reach): the
    // shot ends at the first.
    EnemyController* first = Enemy({-3.f, 0.f, 0.f}, 100.f);
    EnemyController* far = Enemy({-3.f, TurretProjectile::BOUNCE_REACH + 0.5f, 0.f}, 100.f);
    TurretProjectile* shot = ShootAt(first, 10.f);
    ASSERT_TRUE(StepUntil([&] { return !InFlight(shot); }, 20));
    EXPECT_EQ(first->HP, 90.f);
    EXPECT_EQ(far->HP, 100.f);
    gm->RemoveAllEnemies();
    E().Step();

    // Nearest counts from the middle: a boss whose big body reaches closer stands further off than
    // the walker beside it.
    first = Enemy({-3.f, 0.f, 0.f}, 100.f);
    EnemyController* boss = Enemy({-3.f, 0.65f, 0.f}, 100.f, true, EnemyKind::Boss);
    EnemyController* walker = Enemy({-2.45f, 0.f, 0.f}, 100.f);
    shot = ShootAt(first, 10.f);
    ASSERT_TRUE(StepUntil([&] { return first->HP < 100.f; }, 20));
    EXPECT_EQ(shot->bounceTarget(), walker);
    ASSERT_TRUE(StepUntil([&] { return walker->HP < 100.f; }, 30));
    EXPECT_EQ(shot->bounceTarget(), boss) << "and the boss next";
    gm->RemoveAllEnemies();
    E().StepFrames(30);

    // Its target killed while it flies, the shot goes on in a straight line.
    first = Enemy({-3.f, 0.f, 0.f}, 100.f);
    EnemyController* next = Enemy({-3.f, 2.f, 0.f}, 100.f);
    shot = ShootAt(first, 10.f);
    ASSERT_TRUE(StepUntil([&] { return shot->bounceTarget() != nullptr; }, 20));
    E().StepFrames(3);
    next->Die();
    E().StepFrames(2);
    EXPECT_TRUE(InFlight(shot));
    EXPECT_EQ(shot->bounceTarget(), nullptr);
    const Vector3 from = shot->transform()->position();
    E().Step();
    const Vector3 step = shot->transform()->position() - from;
    E().Step();
    const Vector3 nextStep = shot->transform()->position() - from - step;
    EXPECT_NEAR(step.Magnitude(), 0.1f, 1e-4f);
    EXPECT_NEAR(nextStep.x, step.x, 1e-5f);
    EXPECT_NEAR(nextStep.y, step.y, 1e-5f) << "straight on";
    EXPECT_GT(step.y, 0.09f) << "where it was flying: up towards the fallen enemy";
}

// ---- Stun ----

TEST_F(HitEffectsTest, AStunnedEnemyNeitherWalksNorStrikesForTheStunTimeAndShowsIt) {
    SetAtk(kStunChance, 1.0);
    SetAtk(kStunTime, 0.5);
    UseType(Type(1000.f, 5.f, 20.f));
    EnemyController* walker = Spawn({-3.f, 0.f, 0.f});
    EnemyController* striker = Spawn({-3.f, 1.f, 0.f});
    striker->transform()->SetPosition({-0.9f, 0.f, 0.f});
    E().StepSeconds(0.1);
    ASSERT_EQ(striker->currentState(), STATE::ATTACK);
    E().StepSeconds(0.4);  // its first strike is over
    const float hp = turret->HP;
    EXPECT_LT(hp, 1000.f);

    // Shots that stun both.
    TurretProjectile* shots[] = {ShootAt(walker, 1.f), ShootAt(striker, 1.f)};
    ASSERT_TRUE(StepUntil([&] { return !InFlight(shots[0]) && !InFlight(shots[1]); }, 20));
    const float stunnedAt = engine::Time::time();
    const Vector3 at = walker->transform()->position();
    EXPECT_TRUE(walker->IsStunned());
    EXPECT_TRUE(StarsShown(walker));
    EXPECT_EQ(walker->GetComponent<engine::Animator>()->currentState(), "Idle");

    E().StepSeconds(0.45);
    EXPECT_EQ(walker->transform()->position(), at);
    EXPECT_EQ(turret->HP, hp) << "no strike while stunned";
    EXPECT_TRUE(StarsShown(striker));

    ASSERT_TRUE(StepUntil([&] { return !walker->IsStunned(); }, 10));
    EXPECT_NEAR(engine::Time::time() - stunnedAt, 0.5f, 1.f / 60.f);
    E().StepSeconds(0.3);
    EXPECT_LT(DistanceToTurret(walker), Vector3::Distance(at, {})) << "walking again";
    EXPECT_FALSE(StarsShown(walker));
    EXPECT_EQ(walker->GetComponent<engine::Animator>()->currentState(), "Walk");
    EXPECT_LT(turret->HP, hp) << "striking again";
}

TEST_F(HitEffectsTest, ANewStunLengthensOneUnderWayButNeverAddsUp) {
    struct Case {
        float second;   // the length of the stun that comes 0.3 s into one of 0.5 s
        double endsAt;  // seconds after the first
    };
    UseType(Type(1000.f, 5.f, 20.f));
    for (const Case c : {Case{0.5f, 0.8}, Case{0.1f, 0.5}, Case{0.2f, 0.5}}) {
        SCOPED_TRACE(c.second);
        EnemyController* enemy = Spawn({-3.f, 0.f, 0.f});
        const float start = engine::Time::time();
        enemy->Stun(0.5f);
        E().StepSeconds(0.3);
        enemy->Stun(c.second);
        ASSERT_TRUE(StepUntil([&] { return !enemy->IsStunned(); }, 120));
        EXPECT_NEAR(engine::Time::time() - start, c.endsAt, 1.5 / 60.0);
        gm->RemoveAllEnemies();
        E().Step();
    }
}

TEST_F(HitEffectsTest, AStunCutsAStrikeUnderWayShortAndRunsOnGameTime) {
    UseType(Type(1000.f, 5.f, 0.f));
    EnemyController* striker = Spawn({-3.f, 0.f, 0.f});
    striker->transform()->SetPosition({-0.9f, 0.f, 0.f});
    E().StepFrames(3);  // the strike has begun; it lands 0.15 s after its start
    ASSERT_EQ(striker->currentState(), STATE::ATTACK);
    striker->Stun(0.3f);
    E().StepSeconds(0.3);
    EXPECT_EQ(turret->HP, 1000.f);

    // At twice the speed a stun of 1 s is over in half a second.
    engine::Time::SetTimeScale(2.f);
    striker->Stun(1.f);
    E().StepSeconds(0.45);
    EXPECT_TRUE(striker->IsStunned());
    E().StepSeconds(0.1);
    EXPECT_FALSE(striker->IsStunned());
}

// ---- Knock back ----

TEST_F(HitEffectsTest, AKnockBackPushesAnEnemyBackAlongItsPathButNotPastWhereItCameIn) {
    SetAtk(kKnockBackChance, 1.0);
    UseType(Type(1000.f, 5.f, 0.f));
    struct Case {
        float walkedIn;  // how far the enemy has come from where it came in
        float pushed;    // how far the push takes it back
    };
    for (const Case c : {Case{1.f, EnemyController::KNOCK_BACK_DISTANCE}, Case{0.1f, 0.1f}}) {
        SCOPED_TRACE(c.walkedIn);
        // It came in at (-3, -2.4) and walks along the line to the turret.
        const Vector3 entry{-3.f, -2.4f, 0.f};
        EnemyController* enemy = Spawn(entry);
        const Vector3 along = (Vector3{} - entry).Normalized();
        enemy->transform()->SetPosition(entry + along * c.walkedIn);
        const float before = DistanceToTurret(enemy);
        ShootAt(enemy, 1.f);
        E().StepSeconds(0.3);
        EXPECT_NEAR(DistanceToTurret(enemy) - before, c.pushed, 1e-4f);
        const Vector3 at = enemy->transform()->position();
        EXPECT_NEAR(at.x / at.y, entry.x / entry.y, 1e-4f) << "on its path";
        gm->RemoveAllEnemies();
        E().Step();
    }
}

TEST_F(HitEffectsTest, AnEnemyKnockedOutOfItsReachWalksInAgainAndStrikesAgain) {
    UseType(Type(1000.f, 5.f, 10.f));
    EnemyController* enemy = Spawn({-3.f, 0.f, 0.f});
    enemy->transform()->SetPosition({-0.9f, 0.f, 0.f});
    E().StepSeconds(0.5);
    ASSERT_EQ(enemy->currentState(), STATE::ATTACK);

    const float before = DistanceToTurret(enemy);
    enemy->KnockBack(EnemyController::KNOCK_BACK_DISTANCE);
    E().StepFrames(6);  // 0.3 units at 3 a second
    EXPECT_NEAR(DistanceToTurret(enemy) - before, 0.3f, 1e-4f);
    EXPECT_GT(DistanceToTurret(enemy), gm->enemyAttackRange);
    E().Step();
    EXPECT_EQ(enemy->currentState(), STATE::MOVE);
    EXPECT_TRUE(enemy->GetComponent<engine::Animator>()->GetBool("Walk"));
    const float hp = turret->HP;
    // 0.25 units at 0.5 a second, and its next strike is due by then.
    ASSERT_TRUE(StepUntil([&] { return enemy->currentState() == STATE::ATTACK; }, 60));
    E().StepSeconds(0.5);
    EXPECT_LT(turret->HP, hp);
}

// ---- Dead hit ----

TEST_F(HitEffectsTest, ADeadHitKillsAnyEnemyButABossOutrightAsAKillAndShowsIt) {
    SetAtk(kDeadHitChance, 1.0);
    UseType(Type(1000.f, 0.f, 0.f, 1.f, 0.f, 2));
    for (const int kind : {EnemyKind::Walker, EnemyKind::Runner, EnemyKind::Shooter, EnemyKind::Boss}) {
        SCOPED_TRACE(kind);
        const bool boss = kind == EnemyKind::Boss;
        EnemyController* enemy = Enemy({-2.f, 1.f, 0.f}, 1000.f, true, kind);
        engine::Ref<EnemyController> ref(enemy);
        const int kills = gm->currentKilledEnemy;
        const int coin = gm->goldInGame;
        const int labels = Spawned(gm->effectFLoatingTxt);
        const engine::Template& mark = *enemy->deadHitFx;
        const int marks = Spawned(mark);
        ShootAt(enemy, 1.f);
        ASSERT_TRUE(StepUntil([&] { return !ref || enemy->HP < 1000.f; }, 20));
        EXPECT_EQ(Spawned(mark) - marks, boss ? 0 : 1);
        EXPECT_EQ(Spawned(gm->effectFLoatingTxt) - labels, boss ? 0 : 1);
        E().StepSeconds(0.5);  // the coin drops 0.4 s after the kill
        EXPECT_EQ(static_cast<bool>(ref), boss);
        EXPECT_EQ(gm->currentKilledEnemy - kills, boss ? 0 : 1);
        EXPECT_EQ(gm->goldInGame - coin, boss ? 0 : 6) << "the coin of a kill: 2 x 3";
        if (boss) {
            EXPECT_EQ(enemy->HP, 999.f);
        }
        gm->RemoveAllEnemies();
        E().StepSeconds(1.0);
    }
}

}  // namespace
}  // namespace game
