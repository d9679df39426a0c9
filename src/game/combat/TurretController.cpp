/*
 * Runs the turret's whole fight from the per-frame Update and from blows delivered through Damage.
 * While the battle is in play, a frame first regenerates and rereads the upgrade rows, then moves
 * between waiting for a target and firing at it. Firing picks one kind of attack and sends each
 * shot through FireAt, which takes it from the object pool. Enemy searches share one buffer, so
 * each query overwrites the result of the one before. A fatal blow ends the battle state at once,
 * and a delayed routine announces it if that fall still stands.
 */
#include "game/combat/Units.h"
#include "game/combat/TurretController.h"

#include <algorithm>

#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyProjectile.h"
#include "game/combat/TurretProjectile.h"
#include "game/core/GameManager.h"
#include "game/progression/Common.h"
#include "game/progression/DataManager.h"
#include "game/records/CatalogueRows.h"
#include "game/records/ConfigManager.h"
#include "game/settings/AudioManager.h"

namespace game {

namespace {

constexpr float kShotSpeed = 0.1f;      // world units a frame
constexpr float kCritShotSpeed = 0.15f;
constexpr float kCloseRange = 0.6f;     // world units from the turret
constexpr float kSecondShotDelay = 0.1f;
constexpr float kDefeatDelay = 1.f;
constexpr float kClearanceRangeFactor = 3.f;

float PlanarDistance(engine::Vector3 a, engine::Vector3 b) { return engine::Vector2::Distance(a.XY(), b.XY()); }

void Play(const engine::Ref<engine::AudioSource>& source) {
    if (source) source->Play();
}

}  // namespace

void TurretController::Update() {
    GameManager* gm = GameManager::instance;
    // Regeneration and firing both stand still outside PLAYING, and after a fall until
    // LoadTurretConfig or other code takes currentState out of DEFEAT.
    if (currentState == STATE::DEFEAT || !gm || gm->currentState != GAME_STATE::PLAYING) return;

    // Regeneration runs before UpdateHP so a healed value is announced in the same frame, and the
    // range is refreshed before IsFindEnemy searches with it.
    UpdateRegenHP();
    UpdateRegenShield();
    UpdateHP();
    UpdateAttackRange();

    if (currentState == STATE::ATTACK) {
        if (!currentTarget || currentTarget->HP <= 0.f)
            currentState = STATE::WAIT;
        else if (engine::Time::time() >= nextFire)
            Fire();
    } else if (currentState == STATE::WAIT) {
        // The first shot at a new target comes on a later frame.
        if (IsFindEnemy()) currentState = STATE::ATTACK;
    }
}

void TurretController::InitTurret() { LoadTurretConfig(); }

void TurretController::LoadTurretConfig() {
    currentState = STATE::WAIT;
    ATK_LV = 5;
    HP_LV = 5;
    GameManager* gm = GameManager::instance;
    turretConfig = gm && gm->configManager ? gm->configManager->turretConfig : nullptr;

    HP = HPMax = static_cast<float>(engine::RoundToInt(Row(Rows::HP)));
    // Forced, because a reload can end on the same numbers that were last announced.
    RefreshHPSlider(true);

    attack = Row(Rows::ATK);
    RegenHP = Row(Rows::REGEN);
    // The row counts shots per second and the field holds the gap between them: 2 gives 0.5
    // seconds.
    shootingRate = 1.f / Row(Rows::ATK_SPEED);
    attackRange = RangeUnitsToWorld(Row(Rows::ATK_RANGE));

    ShieldHP = ShieldHPMax = Row(Rows::SHIELD);
    if (ShieldHP > 0.f && shieldFx) shieldFx->Play();
}

void TurretController::UpdateHP() {
    HPMax = static_cast<float>(engine::RoundToInt(Row(Rows::HP)));
    RefreshHPSlider();
}

void TurretController::UpdateAttackRange() {
    const float range = Row(Rows::ATK_RANGE);
    attackRange = RangeUnitsToWorld(range);
    if (attackRangeSpr) {
        // A range row of 50 gives a scale of 1, since 50 * 0.5 / 25 = 1.
        const float scale = range * 0.5f / 25.f;
        attackRangeSpr->SetLocalScale({scale, scale, scale});
    }
}

void TurretController::UpdateShieldHP() {
    ShieldHP = ShieldHPMax = Row(Rows::SHIELD);
    if (!shieldFx) return;
    if (ShieldHP <= 0.f)
        shieldFx->Stop();
    else if (shieldFx->isStopped())
        shieldFx->Play();
}

// A tick may lift HP above the maximum for one frame; the next frame clamps it.
void TurretController::UpdateRegenHP() {
    RegenHP = Row(Rows::REGEN);
    if (HP < HPMax) {
        regenTimer += engine::Time::deltaTime();
        // The timer restarts from zero, so time beyond the full second is dropped. It is not
        // cleared at full hit points, so a part-run second counts towards the first tick after the
        // next wound.
        if (regenTimer >= 1.f) {
            regenTimer = 0.f;
            HP += RegenHP;
        }
    } else {
        HP = HPMax;
    }
}

void TurretController::UpdateRegenShield() {
    RegenShield = Row(Rows::SHIELD_CD);
    if (ShieldHP < ShieldHPMax) {
        regenShieldTimer += engine::Time::deltaTime();
        if (regenShieldTimer >= 1.f) {
            regenShieldTimer = 0.f;
            ShieldHP += RegenShield * 0.1f;
        }
    } else {
        ShieldHP = ShieldHPMax;
    }
}

// Update does not call this, so a changed attack or speed row takes effect only through this call
// or a reload.
void TurretController::UpdateAttack() {
    attack = Row(Rows::ATK);
    shootingRate = 1.f / Row(Rows::ATK_SPEED);
}

// True means that something was in range, not that currentTarget is set. If the nearest object has
// no EnemyController, Update finds a null target on the next frame and returns to WAIT.
bool TurretController::IsFindEnemy() {
    engine::Transform* centre = turretCenter ? turretCenter.get() : transform();
    const int found = OverlapEnemies(centre->position().XY(), attackRange);
    if (found == 0) return false;
    // The span stops at found because later entries are left over from earlier queries.
    engine::GameObject* nearest =
        Common::FindNearestObject(std::span<engine::Collider2D* const>(overlap_.data(), static_cast<size_t>(found)), centre);
    currentTarget = nearest ? nearest->GetComponentInParent<EnemyController>() : nullptr;
    return true;
}

void TurretController::Fire() {
    // Counted from now, so time spent without a target does not build up into a burst of shots.
    nextFire = engine::Time::time() + shootingRate;

    // The rolls are made in turn and each success shuts out the later ones. With a 20% volley and
    // a 50% critical chance, 40% of firings are critical, and only the remaining 40% can roll for
    // a second shot.
    if (Common::IsRate(Row(Rows::MULTI_SHOT_CHANCE))) {
        MultiFire();  // a volley makes no shot sound
        return;
    }
    if (Common::IsRate(Row(Rows::CRIT_CHANCE))) {
        Crit();
    } else if (currentTarget) {
        const engine::Vector3 target = currentTarget->transform()->position();
        FireAt(target, kShotSpeed, DamageAt(target), false);
        if (Common::IsRate(Row(Rows::DOUBLE_SHOT_CHANCE))) StartCoroutine(SecondFireIE());
    }
    if (AudioManager::instance) Play(AudioManager::instance->turretShotSfx);
}

// One shot at each of the first n enemies in range, in the order the query finds them.
void TurretController::MultiFire() {
    const std::int32_t n = engine::RoundToInt(Row(Rows::MULTI_SHOT_TARGET));
    const int found = OverlapEnemies(transform()->position().XY(), attackRange);
    // A negative row counts as no shots, and a volley never exceeds the enemies found: 3 wanted
    // with 2 in range fires 2.
    const int shots = std::min(found, std::max(n, 0));
    for (int i = 0; i < shots; ++i) {
        const engine::Vector3 target = overlap_[static_cast<size_t>(i)]->transform()->position();
        FireAt(target, kShotSpeed, DamageAt(target), false);
    }
}

void TurretController::Crit() {
    if (!currentTarget) return;
    // The row is a bonus on top of the full attack, so 0.5 gives 1.5 times the damage. The
    // close-range bonus is not applied.
    FireAt(currentTarget->transform()->position(), kCritShotSpeed, attack * (1.f + Row(Rows::CRIT_PER)), true);
}

void TurretController::SecondFire() { StartCoroutine(SecondFireIE()); }

engine::Routine TurretController::SecondFireIE() {
    co_await engine::WaitForSeconds(kSecondShotDelay);
    if (!currentTarget) co_return;  // the target went away meanwhile
    // Target, position and attack are read after the wait, so the shot goes to whichever target is
    // current by then. This row is a plain factor: 0.5 gives half the damage.
    FireAt(currentTarget->transform()->position(), kShotSpeed, attack * Row(Rows::DOUBLE_SHOT_PER), false);
}

// A hit no larger than the shield comes off the shield; a larger one goes whole to hit points.
void TurretController::Damage(float damage, int attacker) {
    GameManager* gm = GameManager::instance;
    if (gm && (gm->currentState == GAME_STATE::GAME_OVER || gm->currentState == GAME_STATE::WIN)) return;
    lastAttacker = attacker;

    // With 10 shield, a blow of 10 empties it and stops the effect, while a blow of 11 leaves all
    // 10 in place and takes 11 hit points.
    if (ShieldHP - damage >= 0.f) {
        ShieldHP -= damage;
        if (ShieldHP == 0.f && shieldFx) shieldFx->Stop();
        return;
    }

    if (HP - damage > 0.f) {
        HP -= damage;
    } else {
        HP = 0.f;
        Die();
    }
    if (HP <= 0.3f * HPMax && engine::Random::Range(0, 3) == 1 && dustFx) dustFx->Play();
    // Announces the loss at once. After a fatal blow this is what reports the zero, because Update
    // returns early in DEFEAT.
    UpdateHP();
}

void TurretController::FillHP(float moreHP) { HP = std::min(HP + moreHP, HPMax); }

void TurretController::Die() {
    currentState = STATE::DEFEAT;
    // Must change before either routine starts, since each copies the number to recognise its own
    // fall.
    ++falls_;
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    gm->currentState = GAME_STATE::GAME_OVER;
    if (gm->remainRetrive >= 1)
        StartCoroutine(ShowRetrie());
    else
        StartCoroutine(ShowGameOver());
}

engine::Routine TurretController::ShowRetrie() {
    const std::uint64_t fall = falls_;
    co_await engine::WaitForSeconds(kDefeatDelay);
    // Passing this check also guarantees that the game manager exists for the signal below.
    if (!StillFallen(fall)) co_return;
    if (AudioManager::instance) Play(AudioManager::instance->gameOverSfx);
    // The revive offer opens.
    GameManager::instance->signals.turretFell.Raise();
}

engine::Routine TurretController::ShowGameOver() {
    const std::uint64_t fall = falls_;
    co_await engine::WaitForSeconds(kDefeatDelay);
    if (!StillFallen(fall)) co_return;
    if (AudioManager::instance) Play(AudioManager::instance->gameOverSfx);
    // The result opens.
    GameManager::instance->signals.battleEnded.Raise();
}

// If the turret falls, is revived and falls again within the delay, the first routine holds 1
// while falls_ is 2, so only the second one opens its view.
bool TurretController::StillFallen(std::uint64_t fall) const {
    const GameManager* gm = GameManager::instance;
    return fall == falls_ && currentState == STATE::DEFEAT && gm && gm->currentState == GAME_STATE::GAME_OVER;
}

void TurretController::RemoveAllEnemiesInRange() {
    const int found = OverlapEnemies(transform()->position().XY(), kClearanceRangeFactor * attackRange);
    // Each death switches its collider off; the buffer is ours, so the list stays as found.
    for (int i = 0; i < found; ++i) {
        engine::Collider2D* collider = overlap_[static_cast<size_t>(i)];
        if (auto* enemy = collider->GetComponentInParent<EnemyController>()) enemy->Die();
    }
}

float TurretController::Row(CatalogueRow row) const {
    const GameManager* gm = GameManager::instance;
    const DataManager* data = gm ? gm->dataManager.get() : nullptr;
    return data ? static_cast<float>(data->Value(row)) : 0.f;
}

int TurretController::OverlapEnemies(engine::Vector2 centre, float radius) {
    for (;;) {
        const int found = engine::Physics2D::OverlapCircleNonAlloc(centre, radius, overlap_, enemyMask);
        // A completely full buffer may have cut the result short, so 256 hits grow it to 512 and
        // the query repeats. The buffer must never start empty, as doubling zero would loop
        // forever.
        if (found < static_cast<int>(overlap_.size())) return found;
        overlap_.resize(overlap_.size() * 2);  // full: there may be more
    }
}

void TurretController::FireAt(engine::Vector3 target, float speed, float damage, bool crit) {
    const engine::Vector3 from = firePoint ? firePoint->position() : transform()->position();
    engine::Vector3 direction = (target - from).Normalized();
    direction.z = 0.f;
    engine::GameObject* shot = engine::ObjectPool::Spawn(turretProjectile, from, 0.f);
    auto* projectile = shot ? shot->GetComponent<TurretProjectile>() : nullptr;
    if (!projectile) {
        engine::Debug::LogWiringError("[TurretController] the shot template makes no TurretProjectile");
        return;
    }
    shot->transform()->SetRight(direction);
    projectile->Initial(direction, speed, damage, crit);
}

// Judged when the shot is fired, by flat distance from the turret itself and not from firePoint.
// At exactly 0.6 the bonus still counts: attack 100 with a row of 0.25 gives 125.
float TurretController::DamageAt(engine::Vector3 target) {
    if (PlanarDistance(transform()->position(), target) <= kCloseRange) return attack * (1.f + Row(Rows::RANGER_BONUS));
    return attack;
}

// Every frame refreshes them; only a change (or a load) is announced.
void TurretController::RefreshHPSlider(bool loaded) {
    if (!loaded && HP == shownHP_ && HPMax == shownHPMax_) return;
    // Stored before the signal goes out, so a listener that leads back here with unchanged values
    // raises nothing more.
    shownHP_ = HP;
    shownHPMax_ = HPMax;
    if (GameManager* gm = GameManager::instance) gm->signals.turretHitPointsChanged.Raise(HP, HPMax);
}

void TurretController::DestroyEnemyShots() { EnemyProjectile::DestroyAll(); }

}  // namespace game
