#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Animator;
class BoxCollider2D;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

struct EnemyConfig;
class TurretController;

// An enemy of the battle: made from its template by the generator, which tells it its wave and
// calls InitEnemy. It walks
// straight at the turret, stops within its attack range and strikes at a fixed interval, in melee
// or with a shot. The turret's defences act on its own attack value, for the rest of its life.
class EnemyController : public engine::Component {
public:
    enum class STATE : std::int32_t {
        IDLE = 0,
        ATTACK = 1,
        MOVE = 2,
        DIE = 3,
    };
    enum class TYPE : std::int32_t {
        MELEE = 0,
        RANGE = 1,
    };

    static constexpr float KILL_COIN_MULTIPLIER = 3.0f;
    // How far a knock back pushes an enemy back along its path (world units; a walker's 0.6 s of
    // walking), and how fast it slides there (world units a second of game time).
    static constexpr float KNOCK_BACK_DISTANCE = 0.3f;
    static constexpr float KNOCK_BACK_SPEED = 3.f;

    int enemyID = 0;  // position of this enemy's type in the configured enemy list
    float HP = 0.f;
    STATE currentState = STATE::IDLE;
    bool isBoss = false;
    TYPE currentType = TYPE::MELEE;
    float moveSpeed = 0.f;    // one unit is 0.05 world units a second
    float attackSpeed = 0.f;  // seconds between two attacks
    float attack = 0.f;       // damage of the next attack, worn down by the turret's defences
    float attackRange = 0.f;  // distance to the turret at which the enemy stops and attacks
    float nextFire = 0.f;     // game time from which the next attack may start

private:
    // Read every frame with the fields above: kept beside them, in the object's second cache line.
    engine::Vector2 moveDir{};  // unit direction of walking, fixed at spawn
    engine::Ref<TurretController> turret_;  // the turret walked at, taken at spawn
    // A stun or a push under way; only then does the frame look at the two below.
    bool underHitEffect_ = false;
    float stunnedUntil_ = 0.f;   // game time at which the stun wears off
    float knockBackLeft_ = 0.f;  // world units of the push still to slide

public:
    // Templates live as long as the scene that uses them (the pool tells them apart by address).
    const engine::Template* enemyProjectile = nullptr;  // shot of a ranged enemy
    engine::Ref<engine::Transform> firePos;             // where that shot starts
    const engine::Template* bloodFx = nullptr;          // death effect, from the pool
    const engine::Template* giftItem = nullptr;         // kept for the scene; drops use the game manager's
    const engine::Template* giftFLoatingTxt = nullptr;  // kept for the scene
    const engine::Template* deadHitFx = nullptr;        // where a dead hit struck, from the pool
    // Stars over the head while stunned: made over the enemy's body at its first stun (most
    // enemies never carry them), shown while a stun lasts.
    const engine::Template* stunFx = nullptr;
    // The spawner's wave (from 0) the enemy comes in, set before InitEnemy: its records grow with it.
    int wave = 0;

    void InitEnemy();
    void Damage(float damage);
    void Die();
    void FaceToTurret();

    // What a turret shot's hit may add (the chances are tested by the shot):
    // Stun: neither walks nor strikes for `seconds` of game time. A new stun lengthens one under
    // way to end `seconds` from now if that is later; it never adds up.
    void Stun(float seconds);
    bool IsStunned() const;
    // Knock back: slides `distance` back along its path, never past where it came in; an enemy
    // pushed out of its reach walks in again.
    void KnockBack(float distance);
    // Dead hit: killed outright, as by any deadly blow (kill counted, coin dropped), with a mark
    // and a label of its own.
    void DeadHit();
    // The stars over its head, once it has been stunned; null before.
    engine::GameObject* stunStars() const;

    void Update() override;

private:
    void LoadEnemyConfig();
    void HPLeak();
    void StartToAttack();
    void Idle();
    void Resume();
    void Attack();
    engine::Routine StopAttackIE();
    std::int32_t GetKillCoinDrop() const;

    // The walking speed of the type, slowed when the turret's slow upgrade is open and its test succeeds.
    float WalkingSpeed() const;
    // Moves a push on and ends what has worn off; whether the enemy is still held (stunned or
    // being pushed), so that it neither walks nor strikes this frame.
    bool HeldByHitEffects();
    void EndStun();
    void ShowStunStars(bool shown);

    engine::Ref<engine::Animator> mAnimator;
    float originalScaleX = 0.f;
    std::int32_t baseKillCoin = 0;
    float leakHPTimer = 0.f;
    engine::Vector2 pathStart_{};  // where it came in: a push never takes it further back
    engine::Ref<engine::GameObject> stunStars_;
    engine::Ref<engine::BoxCollider2D> col;
    std::shared_ptr<const EnemyConfig> enemyConfig;
};

}  // namespace game
