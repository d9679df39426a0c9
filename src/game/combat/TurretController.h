#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/LayerMask.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

namespace engine {
class Collider2D;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class EnemyController;
struct CatalogueRow;
struct TurretConfig;

// The one turret in the middle of the map. Every number it fights with comes from the turret's
// upgrade rows; it shoots at the nearest enemy in range on a fixed interval, with chances of a
// volley, a critical and a second shot, keeps hit points and a shield that regenerate, and ends
// the battle when its hit points run out.
class TurretController : public engine::Component {
public:
    enum class STATE : std::int32_t {
        WAIT = 0,
        ATTACK = 1,
        DEFEAT = 2,
    };

    // Scene values, set when the scene is built.
    engine::Ref<engine::Transform> turretCenter;    // the enemy search is centred here
    engine::Ref<engine::Transform> firePoint;       // every shot starts and aims from here
    engine::Ref<engine::Transform> attackRangeSpr;  // the range circle; its scale follows the range

    float attackRange = 0.f;   // world units
    float shootingRate = 0.f;  // seconds between two shots
    float nextFire = 0.f;      // game time from which the next shot may go
    engine::LayerMask enemyMask;
    STATE currentState = STATE::WAIT;
    // A destroyed enemy reads as null, a killed one as HP <= 0: either sends the turret back to WAIT.
    engine::Ref<EnemyController> currentTarget;
    engine::Template turretProjectile;      // every shot, critical ones included
    engine::Template turretProjectileCrit;  // nothing fires it
    int ATK_LV = 0;
    int HP_LV = 0;
    std::shared_ptr<const TurretConfig> turretConfig;
    float HP = 0.f;
    float HPMax = 0.f;
    float ShieldHP = 0.f;
    float ShieldHPMax = 0.f;
    float RegenHP = 0.f;      // hit points per tick
    float RegenShield = 0.f;  // a tick restores a tenth of it
    float attack = 0.f;       // damage of an ordinary shot
    engine::Ref<engine::ParticleSystem> shieldFx;  // plays while there is shield left
    engine::Ref<engine::ParticleSystem> dustFx;    // now and then when hit points are low
    int lastAttacker = -1;  // enemy type of the last blow that counted (-1: none, or not told)

    void Update() override;

    void InitTurret();
    // Full hit points and shield, attack, rate and range from the upgrade rows; back to WAIT.
    void LoadTurretConfig();

    // Refreshes from the upgrade rows.
    void UpdateHP();
    void UpdateAttackRange();
    void UpdateShieldHP();
    void UpdateRegenHP();
    void UpdateRegenShield();
    void UpdateAttack();

    bool IsFindEnemy();
    void Fire();
    void MultiFire();
    void Crit();
    void SecondFire();
    engine::Routine SecondFireIE();

    // A blow of `damage`; `attacker` is the enemy type that dealt it (its position in the enemy
    // list), kept in lastAttacker when the blow counts.
    void Damage(float damage, int attacker = -1);
    void FillHP(float moreHP);
    void Die();
    engine::Routine ShowRetrie();
    engine::Routine ShowGameOver();

    // Kills every enemy within three times the range (on a revive), as if shot.
    void RemoveAllEnemiesInRange();
    // Every enemy shot in flight goes (with the battle's enemies).
    void DestroyEnemyShots();

private:
    // The current value of a row of the catalogue, as the float combat uses.
    float Row(CatalogueRow row) const;

    // The enemies touching a circle, into overlap_ (grown while a query fills it, never shrunk,
    // so a frame without growth allocates nothing); returns how many.
    int OverlapEnemies(engine::Vector2 centre, float radius);
    // One shot from firePoint at `target`: the pool's shot, turned along its flight.
    void FireAt(engine::Vector3 target, float speed, float damage, bool crit);
    // attack, with the close-range bonus when `target` is within 0.6 of the turret.
    float DamageAt(engine::Vector3 target);
    // The hit points and their maximum to the battle screen (through the game manager's signal),
    // when they changed since it was last told, or whatever they are when `loaded`.
    void RefreshHPSlider(bool loaded = false);
    // Whether the fall numbered `fall` is still what the screen shows: the turret has not been
    // reloaded, revived or left behind (home, a new battle) since.
    bool StillFallen(std::uint64_t fall) const;

    float regenTimer = 0.f;
    float shownHP_ = -1.f;
    float shownHPMax_ = -1.f;
    float regenShieldTimer = 0.f;
    std::vector<engine::Collider2D*> overlap_ = std::vector<engine::Collider2D*>(256);
    std::uint64_t falls_ = 0;  // falls so far; the defeat routines open their view for the latest only
};

}  // namespace game
