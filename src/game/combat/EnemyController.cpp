#include "game/combat/Units.h"
#include "game/combat/EnemyController.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/Haptics.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/math/Numbers.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/text/LocalizationManager.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyProjectile.h"
#include "game/combat/CombatCrowd.h"
#include "game/combat/TurretController.h"
#include "game/core/FloatingText.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/records/CatalogueRows.h"
#include "game/records/ConfigManager.h"
#include "game/records/EnemyCommonConfig.h"
#include "game/records/EnemyConfig.h"
#include "game/settings/AudioManager.h"

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;

// The slow opens with the third attack set.
constexpr int kSlowUnlockLevel = 2;
constexpr float kEnemyShotSpeed = 0.035f;  // world units a frame
constexpr float kStrikeDelay = 0.15f;      // from the start of the strike to the hit
constexpr float kStrikeRecovery = 0.2f;    // from the hit to the end of the strike
// The stun's stars: world units between the top of the body and the stars, and the stars' width
// in the world over the template's own (which is drawn at the width of a scale 1).
constexpr float kStunStarsAboveHead = 0.1f;
constexpr float kStunStarsWidth = 0.75f;

// The current value of one of the turret's rows that act on enemies.
float Row(CatalogueRow row) {
    const GameManager* gm = GameManager::instance;
    return gm && gm->dataManager ? static_cast<float>(gm->dataManager->Value(row)) : 0.f;
}

// One in ten: a uniform integer in 0..9 that comes up 5.
bool OneInTen() { return engine::Random::Range(0, 10) == 5; }

// The member pointer lets callers name a source without first checking that the audio manager
// exists. With no manager or no source, nothing plays.
void PlaySource(engine::Ref<engine::AudioSource> AudioManager::*source) {
    if (AudioManager* audio = AudioManager::instance)
        if (engine::AudioSource* s = ((*audio).*source).get()) s->Play();
}

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// The type record of an enemy, or null (logged) when its id is not in the configured list.
const Enemy* TypeOf(const EnemyConfig* config, int enemyID, const std::string& enemyName) {
    // The sign is tested before the cast, which would turn -1 into a huge index. The result points
    // into the list, so it is good only while the configuration lives; the enemyConfig member
    // keeps it alive.
    if (!config || enemyID < 0 || static_cast<std::size_t>(enemyID) >= config->enemyList.size()) {
        engine::Debug::LogError("[EnemyController] {}: no enemy type {} in the enemy configuration", enemyName,
                                enemyID);
        return nullptr;
    }
    return &config->enemyList[static_cast<std::size_t>(enemyID)];
}

}  // namespace

void EnemyController::Awake() {
    hot_->transform = transform();
    hot_->controller = this;
    if (const GameManager* gm = GameManager::instance; gm && gm->crowd) gm->crowd->Join(*this);
}

void EnemyController::Start() { hot_->started = true; }
void EnemyController::OnEnable() { hot_->enabled = true; }
void EnemyController::OnDisable() { hot_->enabled = false; }

void EnemyController::OnDestroy() { hot_.Leave(); }

void EnemyController::InitEnemy() {
    LoadEnemyConfig();
    mAnimator = GetComponent<engine::Animator>();
    // The parameters by number from here on: a strike sets them without looking up their names.
    walkParameter_ = mAnimator ? mAnimator->ParameterId("Walk") : -1;
    attackParameter_ = mAnimator ? mAnimator->ParameterId("Attack") : -1;
    col = GetComponent<engine::BoxCollider2D>();
    if (col) col->SetEnabled(true);

    hot_->currentState = STATE::MOVE;
    SetAnimatorBool(walkParameter_, true);
    SetAnimatorBool(attackParameter_, false);

    const GameManager* gm = GameManager::instance;
    turret_ = gm ? gm->turretController : nullptr;
    hot_->hasTurret = static_cast<bool>(turret_);
    hot_->moveDir = turret_ ? (XY(turret_->transform()->position()) - XY(transform()->position())).Normalized()
                            : Vector2::Zero();
    pathStart_ = XY(transform()->position());
    hot_->underHitEffect = false;
    stunnedUntil_ = 0.f;
    knockBackLeft_ = 0.f;
    ShowStunStars(false);

    const Vector3 scale = transform()->localScale();
    transform()->SetLocalScale({std::fabs(scale.x), std::fabs(scale.y), 0.f});
    originalScaleX = std::fabs(scale.x);
    FaceToTurret();
}

void EnemyController::FaceToTurret() {
    const float s = originalScaleX;
    // An enemy with no turret, or straight above or below it, faces right.
    const bool turretOnRight = !turret_ || turret_->transform()->position().x >= transform()->position().x;
    transform()->SetLocalScale({turretOnRight ? s : -s, s, 0.f});
}

void EnemyController::LoadEnemyConfig() {
    const GameManager* gm = GameManager::instance;
    const ConfigManager* config = gm ? gm->configManager.get() : nullptr;
    enemyConfig = config ? config->enemyConfig : nullptr;
    const Enemy* type = TypeOf(enemyConfig.get(), enemyID, name());
    if (!type || !config) return;
    const EnemyCommonConfig growth = config->enemyCommonConfig ? *config->enemyCommonConfig : EnemyCommonConfig{};
    const float w = static_cast<float>(wave);

    HP = type->hp * (growth.waveUpHP * w + 1.f);
    hot_->moveSpeed = WalkingSpeed();
    attackSpeed = 1.f / type->atkSpeed;
    attack = type->atk * (growth.waveUpAtk * w + 1.f);
    hot_->attackRange = currentType == TYPE::RANGE ? RangeUnitsToWorld(type->atkRange) : gm->enemyAttackRange;
    const std::int32_t steps = growth.waveCountForUpCoin != 0 ? wave / growth.waveCountForUpCoin : 0;
    baseKillCoin = engine::SatAdd(type->baseKillCoin, engine::SatMul(steps, growth.waveUpCoin));
}

float EnemyController::WalkingSpeed() const {
    const Enemy* type = TypeOf(enemyConfig.get(), enemyID, name());
    if (!type) return 0.f;
    float speed = type->moveSpeed;
    const GameManager* gm = GameManager::instance;
    if (gm && gm->turretUnlockAtkLevel >= kSlowUnlockLevel && engine::Chance(Row(Rows::SLOW_CHANCE)))
        speed *= 1.f - Row(Rows::SLOW_PER);
    return speed;
}

void EnemyController::SetAnimatorBool(int parameter, bool value) {
    if (engine::Animator* animator = mAnimator.get()) animator->SetBool(parameter, value);
}

void EnemyController::Idle() {
    hot_->currentState = STATE::IDLE;
    hot_->moveSpeed = 0.f;
    SetAnimatorBool(attackParameter_, false);
    SetAnimatorBool(walkParameter_, false);
}

void EnemyController::Resume() {
    hot_->currentState = STATE::MOVE;
    hot_->moveSpeed = WalkingSpeed();
    SetAnimatorBool(attackParameter_, false);
    SetAnimatorBool(walkParameter_, true);
}

void EnemyController::StartToAttack() {
    hot_->nextFire = engine::Time::time() + attackSpeed;
    SetAnimatorBool(attackParameter_, true);
    // An earlier strike still under way goes on: with a short interval two may overlap.
    StartCoroutine(StopAttackIE());
}

engine::Routine EnemyController::StopAttackIE() {
    co_await engine::WaitForSeconds(kStrikeDelay);
    if (!IsStunned()) Attack();  // a stun cuts a strike under way short
    co_await engine::WaitForSeconds(kStrikeRecovery);
    SetAnimatorBool(attackParameter_, false);
    // Only an enemy pushed out of its reach meanwhile, and walking again, keeps walking.
    SetAnimatorBool(walkParameter_, hot_->currentState == STATE::MOVE && !hot_->underHitEffect);
}

// The turret's defences wear this enemy's own attack value down; what they take stays taken for
// the rest of its life.
void EnemyController::Attack() {
    const float dodge = Row(Rows::DODGE);
    if (engine::Chance(dodge)) {
        attack = 0.f;
        engine::Debug::Log("Ne don {}", dodge);
    } else {
        attack -= attack * Row(Rows::DAMAGE_RESISTANCE);
        if (attack == 0.f) engine::Debug::Log("Ne don {}", dodge);
    }

    if (engine::Chance(Row(Rows::DAMAGE_RETURN_CHANCE))) {
        const float returnPer = Row(Rows::DAMAGE_RETURN_PER);
        const float returned = attack * returnPer;
        if (returned > 0.f) {
            if (attack - returned > 0.f) {
                attack = attack - attack * returnPer;
                if (hot_->currentState != STATE::DIE) {
                    if (HP - returned > 0.f) {
                        HP -= returned;
                    } else {
                        HP = 0.f;
                        Die();
                    }
                }
            } else {
                attack = 0.f;
            }
        }
    }

    // Delivered even by an enemy that the returned damage has just killed.
    if (currentType == TYPE::MELEE) {
        if (turret_) turret_->Damage(attack, enemyID);
    } else if (enemyProjectile && firePos && turret_) {
        const Vector3 from = firePos->position();
        Vector3 direction = turret_->transform()->position() - from;
        direction.z = 0.f;
        direction = direction.Normalized();
        engine::GameObject* shotGo = engine::ObjectPool::Spawn(*enemyProjectile, from, 0.f);
        if (EnemyProjectile* shot = shotGo ? shotGo->GetComponent<EnemyProjectile>() : nullptr) {
            // A shot from the pool meets the turret in the order of a shot made now.
            if (auto* body = shotGo->GetComponent<engine::Collider2D>()) body->TakePlaceOfNew();
            shot->transform()->SetRight(direction);
            shot->Initial(direction, kEnemyShotSpeed, attack);
            shot->enemyID = enemyID;
        }
    }

    if (AudioManager::instance && AudioManager::instance->isVibration)
        engine::Haptics::Play(engine::HapticType::MediumImpact);
    if (OneInTen()) PlaySource(&AudioManager::swordAtkSfx);
}

void EnemyController::Damage(float damage) {
    if (hot_->currentState == STATE::DIE) return;
    if (HP - damage > 0.f) {
        HP -= damage;
    } else {
        HP = 0.f;
        Die();
    }
}

void EnemyController::Die() {
    hot_->currentState = STATE::DIE;
    if (col) col->SetEnabled(false);
    if (OneInTen()) PlaySource(&AudioManager::enemyDeathSfx);

    GameManager* gm = GameManager::instance;
    if (gm) {
        gm->currentKilledEnemy = engine::SatAdd(gm->currentKilledEnemy, 1);
        if (isBoss) gm->currentKilledBoss = engine::SatAdd(gm->currentKilledBoss, 1);
    }
    const Vector3 position = transform()->position();
    if (bloodFx) engine::ObjectPool::Spawn(*bloodFx, position, 0.f);
    // The drop runs on the game manager, so it outlives this enemy.
    if (gm) gm->StartCoroutine(gm->GenGiftIE(GetKillCoinDrop(), 0, position));
    HPLeak();
    engine::Destroy(gameObject());
}

void EnemyController::Stun(float seconds) {
    if (hot_->currentState == STATE::DIE || !(seconds > 0.f)) return;
    const float until = engine::Time::time() + seconds;
    if (until <= stunnedUntil_) return;  // the stun under way lasts longer
    stunnedUntil_ = until;
    hot_->underHitEffect = true;
    ShowStunStars(true);
    SetAnimatorBool(attackParameter_, false);
    SetAnimatorBool(walkParameter_, false);
}

bool EnemyController::IsStunned() const { return engine::Time::time() < stunnedUntil_; }

void EnemyController::EndStun() {
    stunnedUntil_ = 0.f;
    ShowStunStars(false);
}

engine::GameObject* EnemyController::stunStars() const { return stunStars_.get(); }

// The stars stand a little above the top of the body's collider and keep one width in the world,
// whatever the size of the enemy.
void EnemyController::ShowStunStars(bool shown) {
    if (!shown) {
        if (stunStars_) stunStars_->SetActive(false);
        return;
    }
    if (!stunStars_ && stunFx) {
        stunStars_ = engine::Instantiate(*stunFx, transform());
        const float scale = std::max(originalScaleX, 0.01f);
        const Vector2 top = col ? Vector2{col->offset().x, col->offset().y + col->size().y * 0.5f} : Vector2::Zero();
        stunStars_->transform()->SetLocalPosition({top.x, top.y + kStunStarsAboveHead / scale, 0.f});
        const float starsScale = kStunStarsWidth / scale;
        stunStars_->transform()->SetLocalScale({starsScale, starsScale, 1.f});
    }
    if (stunStars_) stunStars_->SetActive(true);
}

void EnemyController::KnockBack(float distance) {
    if (hot_->currentState == STATE::DIE || !(distance > 0.f) || hot_->moveDir == Vector2::Zero()) return;
    knockBackLeft_ += distance;
    hot_->underHitEffect = true;
    // Out of its reach it has to walk in again; still within it, it strikes again at once.
    if (hot_->currentState == STATE::ATTACK) hot_->currentState = STATE::MOVE;
}

bool EnemyController::HeldByHitEffects() {
    bool held = false;
    if (knockBackLeft_ > 0.f) {
        held = true;
        float step = std::min(knockBackLeft_, KNOCK_BACK_SPEED * engine::Time::deltaTime());
        knockBackLeft_ -= step;
        engine::Transform* t = transform();
        const Vector3 position = t->position();
        Vector2 to = XY(position) - hot_->moveDir * step;
        if (turret_) {
            const Vector2 turretAt = XY(turret_->transform()->position());
            if (Vector2::Distance(to, turretAt) >= Vector2::Distance(pathStart_, turretAt)) {
                to = pathStart_;  // back where it came in: the push ends there
                knockBackLeft_ = 0.f;
            }
        }
        t->SetPosition({to.x, to.y, position.z});
    }
    if (stunnedUntil_ > 0.f) {
        if (IsStunned())
            held = true;
        else
            EndStun();
    }
    if (!held) {
        hot_->underHitEffect = false;
        if (hot_->currentState == STATE::MOVE) SetAnimatorBool(walkParameter_, true);
    }
    return held;
}

void EnemyController::DeadHit() {
    if (hot_->currentState == STATE::DIE) return;
    const Vector3 position = transform()->position();
    if (deadHitFx) engine::ObjectPool::Spawn(*deadHitFx, position, 0.f);
    if (GameManager* gm = GameManager::instance)
        gm->SpawnEffectTxt(engine::LocalizationManager::GetText("LAB_DEAD_HIT"), FloatingText::TYPE::CRIT, position);
    Die();
}

// A baseKillCoin of 7 drops 21 coins.
std::int32_t EnemyController::GetKillCoinDrop() const {
    return engine::RoundToInt(static_cast<float>(baseKillCoin) * KILL_COIN_MULTIPLIER);
}

// The turret heals by a share of the type's base hit points, not of this enemy's wave-grown ones.
void EnemyController::HPLeak() {
    if (!turret_) return;
    const Enemy* type = TypeOf(enemyConfig.get(), enemyID, name());
    if (!type) return;
    turret_->HP = std::min(turret_->HP + type->hp * Row(Rows::LIFE_LEAK), turret_->HPMax);
}

}  // namespace game
