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
#include "engine/pool/ObjectPool.h"
#include "engine/render/Animator.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyProjectile.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/records/ConfigManager.h"
#include "game/progression/DataManager.h"
#include "game/settings/AudioManager.h"
#include "game/records/EnemyCommonConfig.h"
#include "game/records/EnemyConfig.h"
#include "game/waves/EnemyGenerator.h"

namespace game {

namespace {

using engine::Vector2;
using engine::Vector3;

// Rows of the turret's upgrade lists that act on enemies.
constexpr std::size_t kSlowChance = 15;  // attack list
constexpr std::size_t kSlowPer = 16;
constexpr std::size_t kDamageResistance = 2;  // hit-point list
constexpr std::size_t kDodge = 3;
constexpr std::size_t kDamageReturnChance = 4;
constexpr std::size_t kDamageReturnPer = 5;
constexpr std::size_t kLifeLeak = 6;

// The slow opens with the third attack set.
constexpr int kSlowUnlockLevel = 2;
constexpr float kEnemyShotSpeed = 0.035f;  // world units a frame
constexpr float kStrikeDelay = 0.15f;      // from the start of the strike to the hit
constexpr float kStrikeRecovery = 0.2f;    // from the hit to the end of the strike

float RowValue(const std::vector<UpgradeItemModel>& rows, std::size_t index) {
    return index < rows.size() ? static_cast<float>(rows[index].currentValue) : 0.f;
}

float AttackRow(std::size_t index) {
    const GameManager* gm = GameManager::instance;
    return gm && gm->dataManager ? RowValue(gm->dataManager->turretAttackUpgradeData, index) : 0.f;
}

float HpRow(std::size_t index) {
    const GameManager* gm = GameManager::instance;
    return gm && gm->dataManager ? RowValue(gm->dataManager->turretHpUpgradeData, index) : 0.f;
}

// One in ten: a uniform integer in 0..9 that comes up 5.
bool OneInTen() { return engine::Random::Range(0, 10) == 5; }

void PlaySource(engine::Ref<engine::AudioSource> AudioManager::*source) {
    if (AudioManager* audio = AudioManager::instance)
        if (engine::AudioSource* s = ((*audio).*source).get()) s->Play();
}

Vector2 XY(Vector3 v) { return {v.x, v.y}; }

// The type record of an enemy, or null (logged) when its id is not in the configured list.
const Enemy* TypeOf(const EnemyConfig* config, int enemyID, const std::string& enemyName) {
    if (!config || enemyID < 0 || static_cast<std::size_t>(enemyID) >= config->enemyList.size()) {
        engine::Debug::LogError("[EnemyController] {}: no enemy type {} in the enemy configuration", enemyName,
                                enemyID);
        return nullptr;
    }
    return &config->enemyList[static_cast<std::size_t>(enemyID)];
}

}  // namespace

void EnemyController::InitEnemy() {
    LoadEnemyConfig();
    mAnimator = GetComponent<engine::Animator>();
    col = GetComponent<engine::BoxCollider2D>();
    if (col) col->SetEnabled(true);

    currentState = STATE::MOVE;
    if (mAnimator) {
        mAnimator->SetBool("Walk", true);
        mAnimator->SetBool("Attack", false);
    }

    const GameManager* gm = GameManager::instance;
    turret_ = gm ? gm->turretController : nullptr;
    moveDir = turret_ ? (XY(turret_->transform()->position()) - XY(transform()->position())).Normalized()
                      : Vector2::Zero();

    const Vector3 scale = transform()->localScale();
    transform()->SetLocalScale({std::fabs(scale.x), std::fabs(scale.y), 0.f});
    originalScaleX = std::fabs(scale.x);
    FaceToTurret();
}

void EnemyController::FaceToTurret() {
    const float s = originalScaleX;
    const bool turretOnRight = !turret_ || turret_->transform()->position().x >= transform()->position().x;
    transform()->SetLocalScale({turretOnRight ? s : -s, s, 0.f});
}

void EnemyController::LoadEnemyConfig() {
    const GameManager* gm = GameManager::instance;
    const ConfigManager* config = gm ? gm->configManager.get() : nullptr;
    enemyConfig = config ? config->enemyConfig : nullptr;
    const Enemy* type = TypeOf(enemyConfig.get(), enemyID, name());
    if (!type) return;
    const EnemyCommonConfig growth = config->enemyCommonConfig ? *config->enemyCommonConfig : EnemyCommonConfig{};
    const int wave = gm->enemyGenerator ? gm->enemyGenerator->currentWave : 0;
    const float w = static_cast<float>(wave);

    HP = type->hp * (growth.waveUpHP * w + 1.f);
    moveSpeed = WalkingSpeed();
    attackSpeed = 1.f / type->atkSpeed;
    attack = type->atk * (growth.waveUpAtk * w + 1.f);
    attackRange = currentType == TYPE::RANGE ? RangeUnitsToWorld(type->atkRange) : gm->enemyAttackRange;
    const std::int32_t steps = growth.waveCountForUpCoin != 0 ? wave / growth.waveCountForUpCoin : 0;
    baseKillCoin = engine::SatAdd(type->baseKillCoin, engine::SatMul(steps, growth.waveUpCoin));
}

float EnemyController::WalkingSpeed() const {
    const Enemy* type = TypeOf(enemyConfig.get(), enemyID, name());
    if (!type) return 0.f;
    float speed = type->moveSpeed;
    const GameManager* gm = GameManager::instance;
    if (gm && gm->turretUnlockAtkLevel >= kSlowUnlockLevel && engine::Chance(AttackRow(kSlowChance)))
        speed *= 1.f - AttackRow(kSlowPer);
    return speed;
}

void EnemyController::Update() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return;
    switch (gm->currentState) {
        case GAME_STATE::HOME_MENU: return;
        case GAME_STATE::GAME_OVER: Idle(); break;
        case GAME_STATE::WIN: Idle(); return;
        case GAME_STATE::PLAYING:
        case GAME_STATE::PAUSING: break;
    }

    switch (currentState) {
        case STATE::MOVE: {
            engine::Transform* t = transform();
            const Vector3 step = Vector3(moveDir.x, moveDir.y, 0.f) * (moveSpeed * engine::Time::deltaTime() * 0.05f);
            const Vector3 position = t->position() + step;
            t->SetPosition(position);
            // The walking animation runs on until the first strike.
            if (turret_ && Vector2::Distance(XY(position), XY(turret_->transform()->position())) <= attackRange)
                currentState = STATE::ATTACK;
            break;
        }
        case STATE::ATTACK:
            if (engine::Time::time() >= nextFire) StartToAttack();
            break;
        case STATE::IDLE:
            if (gm->currentState == GAME_STATE::PLAYING) Resume();
            break;
        case STATE::DIE: break;
    }
}

void EnemyController::Idle() {
    currentState = STATE::IDLE;
    moveSpeed = 0.f;
    if (mAnimator) {
        mAnimator->SetBool("Attack", false);
        mAnimator->SetBool("Walk", false);
    }
}

void EnemyController::Resume() {
    currentState = STATE::MOVE;
    moveSpeed = WalkingSpeed();
    if (mAnimator) {
        mAnimator->SetBool("Attack", false);
        mAnimator->SetBool("Walk", true);
    }
}

void EnemyController::StartToAttack() {
    nextFire = engine::Time::time() + attackSpeed;
    if (mAnimator) mAnimator->SetBool("Attack", true);
    // An earlier strike still under way goes on: with a short interval two may overlap.
    StartCoroutine(StopAttackIE());
}

engine::Routine EnemyController::StopAttackIE() {
    co_await engine::WaitForSeconds(kStrikeDelay);
    Attack();
    co_await engine::WaitForSeconds(kStrikeRecovery);
    if (mAnimator) {
        mAnimator->SetBool("Attack", false);
        mAnimator->SetBool("Walk", false);
    }
}

// The turret's defences wear this enemy's own attack value down; what they take stays taken for
// the rest of its life.
void EnemyController::Attack() {
    const float dodge = HpRow(kDodge);
    if (engine::Chance(dodge)) {
        attack = 0.f;
        engine::Debug::Log("Ne don {}", dodge);
    } else {
        attack -= attack * HpRow(kDamageResistance);
        if (attack == 0.f) engine::Debug::Log("Ne don {}", dodge);
    }

    if (engine::Chance(HpRow(kDamageReturnChance))) {
        const float returnPer = HpRow(kDamageReturnPer);
        const float returned = attack * returnPer;
        if (returned > 0.f) {
            if (attack - returned > 0.f) {
                attack = attack - attack * returnPer;
                if (currentState != STATE::DIE) {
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
        engine::GameObject* shotGo = engine::Instantiate(*enemyProjectile, from, 0.f);
        if (EnemyProjectile* shot = shotGo ? shotGo->GetComponent<EnemyProjectile>() : nullptr) {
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
    if (currentState == STATE::DIE) return;
    if (HP - damage > 0.f) {
        HP -= damage;
    } else {
        HP = 0.f;
        Die();
    }
}

void EnemyController::Die() {
    currentState = STATE::DIE;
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

std::int32_t EnemyController::GetKillCoinDrop() const {
    return engine::RoundToInt(static_cast<float>(baseKillCoin) * KILL_COIN_MULTIPLIER);
}

// The turret heals by a share of the type's base hit points, not of this enemy's wave-grown ones.
void EnemyController::HPLeak() {
    if (!turret_) return;
    const Enemy* type = TypeOf(enemyConfig.get(), enemyID, name());
    if (!type) return;
    turret_->HP = std::min(turret_->HP + type->hp * HpRow(kLifeLeak), turret_->HPMax);
}

}  // namespace game
