#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "game/combat/CrowdList.h"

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

    // What its frame reads and writes, kept in the battle's crowd (CombatCrowd) beside every other
    // enemy's: the crowd walks them all in one pass, in the order the enemies were made, where each
    // enemy's own per-frame hook used to run.
    struct Hot {
        engine::Transform* transform = nullptr;
        EnemyController* controller = nullptr;
        engine::Vector2 moveDir{};  // unit direction of walking, fixed at spawn
        float moveSpeed = 0.f;
        float attackRange = 0.f;
        float nextFire = 0.f;
        STATE currentState = STATE::IDLE;
        // A stun or a push under way; only then does the frame look at the timers of the two.
        bool underHitEffect = false;
        bool enabled = false;    // switched on, on an active object
        bool started = false;    // its first frame has come: from then on the frame moves it
        bool hasTurret = false;  // it walks at the turret it took at spawn
    };

    int enemyID = 0;  // position of this enemy's type in the configured enemy list
    float HP = 0.f;
    // The fields the frame reads live in the crowd's arrays; these read and write them there.
    STATE& currentState() { return hot_->currentState; }
    STATE currentState() const { return hot_->currentState; }
    bool isBoss = false;
    TYPE currentType = TYPE::MELEE;
    float& moveSpeed() { return hot_->moveSpeed; }  // one unit is 0.05 world units a second
    float moveSpeed() const { return hot_->moveSpeed; }
    float attackSpeed = 0.f;  // seconds between two attacks
    float attack = 0.f;       // damage of the next attack, worn down by the turret's defences
    // Distance to the turret at which the enemy stops and attacks.
    float& attackRange() { return hot_->attackRange; }
    float attackRange() const { return hot_->attackRange; }
    // Game time from which the next attack may start.
    float& nextFire() { return hot_->nextFire; }
    float nextFire() const { return hot_->nextFire; }

private:
    // What a strike and a hit read besides the fields above: the first lines of the object.
    CrowdSlot<Hot> hot_{ownHot_};
    engine::Ref<engine::Animator> mAnimator;
    int walkParameter_ = -1;  // the animator's parameters by number, resolved at spawn
    int attackParameter_ = -1;
    float stunnedUntil_ = 0.f;   // game time at which the stun wears off
    float knockBackLeft_ = 0.f;  // world units of the push still to slide
    engine::Ref<TurretController> turret_;  // the turret walked at, taken at spawn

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

    // The crowd of the battle keeps its hot fields from its creation to its end; it has no
    // per-frame hook of its own (the crowd's walk does its frame).
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class CombatCrowd;  // its walk takes the rare turns through the operations below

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

    // Sets one of the animator's two parameters, by the number resolved at spawn.
    void SetAnimatorBool(int parameter, bool value);

    float originalScaleX = 0.f;
    std::int32_t baseKillCoin = 0;
    float leakHPTimer = 0.f;
    engine::Vector2 pathStart_{};  // where it came in: a push never takes it further back
    engine::Ref<engine::GameObject> stunStars_;
    engine::Ref<engine::BoxCollider2D> col;
    std::shared_ptr<const EnemyConfig> enemyConfig;
    Hot ownHot_;  // its fields while it is in no crowd (see CrowdSlot)
};

}  // namespace game
