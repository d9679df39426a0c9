/*
 * Assembles the turret of the battle scene: body, barrel, range circle, effects and shot
 * templates, plus the four trigger walls around the field and the collision rules for shots.
 * BuildTurret wires these into a TurretController and hands that to the GameManager, through which
 * DumpTurret later reads the turret's state. At run time TurretBarrel follows the controller's
 * current target, carrying the fire point with it. Turret shots hold a pointer to one shared hit
 * effect template, whose instances return themselves to the object pool after a short delay.
 */
#include <fmt/format.h>

#include <charconv>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/EnemyController.h"
#include "game/combat/TurretController.h"
#include "game/combat/TurretProjectile.h"
#include "game/core/GameManager.h"
#include "game/scenes/SceneParts.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The turret stands in the middle of the map, at the centre of the ring of spawn points.
constexpr Vector3 kTurretPosition{0.f, 0.f, 0.f};
// The playing field: what the camera shows (7.2 x 12.8 world units) around the turret. Shots go
// back to the pool at its borders, just outside the view; every spawn point lies inside.
constexpr float kFieldHalfWidth = 3.6f;
constexpr float kFieldHalfHeight = 6.4f;
// BuildTurret shifts each wall outward by half of this, so the inner faces lie exactly on the
// field's edge whatever the thickness.
constexpr float kBorderThickness = 1.f;

// Slightly less than the plate's own radius of 0.64, so a shot overlaps the drawn edge before it
// touches the collider.
constexpr float kTurretRadius = 0.55f;             // the base plate is 1.28 units across
// The offset runs along the barrel's local x axis, the same axis TurretBarrel turns towards the
// target; the two must agree or shots would start beside the muzzle.
constexpr Vector3 kFirePointOnBarrel{0.82f, 0.f};  // the muzzle, from the barrel's pivot
constexpr float kShotRadius = 0.08f;
constexpr float kHitFxLifetime = 0.25f;            // seconds of game time

// Points the barrel at the turret's target; the fire point at its muzzle turns with it.
class TurretBarrel : public engine::Component {
public:
    engine::Ref<TurretController> turret;

    // With no turret or no target the rotation is left alone, so the barrel keeps its last angle
    // between targets.
    void Update() override {
        if (!turret || !turret->currentTarget) return;
        const Vector3 to = turret->currentTarget->transform()->position() - transform()->position();
        // The z difference is dropped to keep the turn within the map plane, even if target and
        // barrel lie at different depths.
        transform()->SetRight({to.x, to.y, 0.f});
    }
};

// A hit effect from the pool: shows for a moment, then goes back.
class HitEffect : public engine::Component {
public:
    float lifetime = kHitFxLifetime;

    // Started on enable because a pooled object is reused: each activation needs its own
    // countdown, or a reused effect would never go back.
    void OnEnable() override { StartCoroutine(ReturnToPool(lifetime)); }

private:
    engine::Routine ReturnToPool(float seconds) {
        co_await engine::WaitForSeconds(seconds);
        engine::ObjectPool::Despawn(gameObject());
    }
};

engine::SpriteRenderer* Sprite(GameObject* go, const char* sprite, const char* layer, int order) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

// Built on first use and kept for the rest of the program. Both kinds of shot store its address,
// so it must stay a static and not become a temporary.
const engine::Template& HitFxTemplate() {
    static const engine::Template hitFx("TurretHitFx", [] {
        GameObject* go = engine::CreateGameObject("TurretHitFx");
        Sprite(go, "hit_spark", "Effect", 10)->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
        auto* sparks = go->AddComponent<engine::ParticleSystem>();
        sparks->playOnAwake = true;
        sparks->looping = false;
        sparks->duration = 0.2f;
        sparks->emissionRate = 0.f;
        sparks->bursts = {{0.f, 6}};
        // The burst fires at time zero and its sparks live at most 0.22 seconds, so they fade
        // before the object is despawned at 0.25. Raise kHitFxLifetime along with this range.
        sparks->startLifetime = {0.12f, 0.22f};
        sparks->startSpeed = {1.5f, 3.f};
        sparks->startSize = {0.06f, 0.12f};
        sparks->startColor = engine::Color::FromHexRGB(0xffd36b);
        sparks->sprite = "particle_spark";
        sparks->sortingLayerName = "Effect";
        sparks->sortingOrder = 11;
        sparks->simulationSpace = engine::ParticleSystem::Space::World;
        go->AddComponent<HitEffect>();
        return go;
    });
    return hitFx;
}

// The builder captures the two pointers and not the text behind them, so pass string literals or
// other strings that outlive the template.
engine::Template ShotTemplate(const char* name, const char* sprite) {
    return engine::Template(name, [name, sprite] {
        GameObject* go = engine::CreateGameObject(name);
        go->layer = CombatLayers::TurretShot;
        Sprite(go, sprite, "Effect", 5);
        auto* collider = go->AddComponent<engine::CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(kShotRadius);
        go->AddComponent<TurretProjectile>()->projectileFx = &HitFxTemplate();
        return go;
    });
}

engine::ParticleSystem* ShieldEffect(Transform* parent) {
    auto* fx = SceneChild("ShieldFx", parent)->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;
    fx->looping = true;
    fx->duration = 1.f;
    // At 1.5 bubbles a second living 1.2 seconds each, about two overlap at a time, well under the
    // cap of four. Zero speed and zero radius keep them concentric on the turret.
    fx->emissionRate = 1.5f;
    fx->startLifetime = {1.2f};
    fx->startSpeed = {0.f};
    fx->startSize = {1.7f};
    fx->maxParticles = 4;
    fx->radius = 0.f;
    fx->sprite = "shield_bubble";
    fx->colorOverLifetimeStart = engine::Color::White();
    fx->colorOverLifetimeEnd = engine::Color::White().WithAlpha(0.3f);
    fx->sizeOverLifetimeStart = 0.95f;
    fx->sizeOverLifetimeEnd = 1.05f;
    fx->startColor = engine::Color::White().WithAlpha(0.8f);
    fx->sortingLayerName = "Effect";
    fx->sortingOrder = 0;
    return fx;
}

engine::ParticleSystem* DustEffect(Transform* parent) {
    auto* fx = SceneChild("DustFx", parent)->AddComponent<engine::ParticleSystem>();
    fx->playOnAwake = false;
    fx->looping = false;
    fx->duration = 0.4f;
    fx->emissionRate = 0.f;
    fx->bursts = {{0.f, 12}};
    fx->startLifetime = {0.4f, 0.8f};
    fx->startSpeed = {0.4f, 1.2f};
    fx->startSize = {0.15f, 0.3f};
    fx->startColor = engine::Color::FromHexRGB(0x9a8f80);
    fx->radius = 0.4f;
    fx->drag = 1.5f;
    fx->sprite = "particle_soft";
    fx->sortingLayerName = "Effect";
    fx->sortingOrder = 1;
    // World space leaves dust already emitted where it is, independent of later movement of its
    // parent.
    fx->simulationSpace = engine::ParticleSystem::Space::World;
    return fx;
}

void Border(const char* name, Transform* parent, Vector2 centre, Vector2 size) {
    GameObject* go = SceneChild(name, parent);
    go->tag = "OutMap";
    go->transform()->SetPosition({centre.x, centre.y, 0.f});
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    box->SetIsTrigger(true);
    box->SetSize(size);
}

// Shots only ever react to enemies and borders (turret shots) or to the turret (enemy shots): the
// other pairs make no contacts.
void SetShotCollisions() {
    using namespace CombatLayers;
    // Enemy is left out here, and so is layer 0, where the borders stay because Border sets no
    // layer. Adding either would let turret shots pass through it.
    for (int other : {TurretShot, EnemyShot, Ally, Turret}) engine::Physics2D::IgnoreLayerCollision(TurretShot, other);
    // Layer 0 is listed, so enemy shots ignore the borders. Their pair with turret shots is
    // already switched off by the loop above.
    for (int other : {EnemyShot, Ally, Enemy, 0}) engine::Physics2D::IgnoreLayerCollision(EnemyShot, other);
}

// A float as its shortest decimal form, so the dump reads 2.7 rather than 2.700000047683716.
double Shortest(float v) {
    // Formatting the float itself, before any widening, yields the fewest digits that still
    // identify it: 2.7f becomes "2.7", which is then parsed as the double nearest 2.7.
    const std::string text = fmt::format("{}", v);
    // Starts as the plain widened value, which remains the result if parsing fails.
    double shortest = v;
    std::from_chars(text.data(), text.data() + text.size(), shortest);
    return shortest;
}

}  // namespace

void BuildTurret(GameManager* gm) {
    GameObject* turretGo = engine::CreateGameObject("Turret");
    turretGo->tag = "Tower";
    turretGo->layer = CombatLayers::Turret;
    Transform* turret = turretGo->transform();
    turret->SetPosition(kTurretPosition);
    auto* body = turretGo->AddComponent<engine::CircleCollider2D>();
    body->SetIsTrigger(true);
    body->SetRadius(kTurretRadius);

    GameObject* range = SceneChild("AttackRange", turret);
    Sprite(range, "range_circle", "Map", 10);
    Sprite(SceneChild("Base", turret), "turret_base", "Unit", 0);
    GameObject* barrel = SceneChild("Barrel", turret);
    Sprite(barrel, "turret_barrel", "Unit", 1);
    // A child of the barrel, not of the turret, so that it swings round as the barrel turns.
    GameObject* firePoint = SceneChild("FirePoint", barrel->transform());
    firePoint->transform()->SetLocalPosition(kFirePointOnBarrel);
    GameObject* centre = SceneChild("Center", turret);

    auto* tc = turretGo->AddComponent<TurretController>();
    tc->turretCenter = centre->transform();
    tc->firePoint = firePoint->transform();
    tc->attackRangeSpr = range->transform();
    tc->enemyMask = engine::LayerMask(static_cast<int>(CombatLayers::Mask(CombatLayers::Enemy)));
    tc->turretProjectile = ShotTemplate("TurretProjectile", "bullet");
    tc->turretProjectileCrit = ShotTemplate("TurretProjectileCrit", "bullet_crit");
    tc->shieldFx = ShieldEffect(turret);
    tc->dustFx = DustEffect(turret);
    barrel->AddComponent<TurretBarrel>()->turret = tc;
    gm->turretController = tc;

    Transform* borders = engine::CreateGameObject("MapBorders")->transform();
    const float w = kFieldHalfWidth, h = kFieldHalfHeight, t = kBorderThickness;
    const Vector2 c = kTurretPosition.XY();
    // With the turret at the origin, the top wall is centred at y = 6.4 + 0.5 = 6.9 and is 2 *
    // (3.6 + 1) = 9.2 wide. The extra thickness at both ends makes neighbouring walls overlap in
    // the corners, leaving no gap for a diagonal shot.
    Border("Top", borders, {c.x, c.y + h + t / 2.f}, {2.f * (w + t), t});
    Border("Bottom", borders, {c.x, c.y - h - t / 2.f}, {2.f * (w + t), t});
    Border("Left", borders, {c.x - w - t / 2.f, c.y}, {t, 2.f * (h + t)});
    Border("Right", borders, {c.x + w + t / 2.f, c.y}, {t, 2.f * (h + t)});

    SetShotCollisions();
}

nlohmann::ordered_json DumpTurret() {
    const GameManager* gm = GameManager::instance;
    const TurretController* tc = gm ? gm->turretController.get() : nullptr;
    // Becomes a JSON null, covering both a missing manager and a manager without a turret.
    if (!tc) return nullptr;
    return {
        {"HP", Shortest(tc->HP)},
        {"HPMax", Shortest(tc->HPMax)},
        {"ShieldHP", Shortest(tc->ShieldHP)},
        {"ShieldHPMax", Shortest(tc->ShieldHPMax)},
        {"attack", Shortest(tc->attack)},
        {"attackRange", Shortest(tc->attackRange)},
        {"shootingRate", Shortest(tc->shootingRate)},
        {"currentState", static_cast<int>(tc->currentState)},
    };
}

}  // namespace game
