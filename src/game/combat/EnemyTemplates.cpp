#include "game/combat/EnemyTemplates.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Routine.h"
#include "game/combat/CombatLayers.h"
#include "game/combat/EnemyController.h"
#include "game/combat/EnemyProjectile.h"

namespace game {

namespace {

using engine::Animator;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

using MotionKind = Animator::MotionKind;

// Every strike lands 0.15 s after it starts and is over 0.2 s later: the frame that shows the blow
// comes up at the hit.
constexpr float kHitTime = 0.15f;

constexpr float kShotRadius = 0.08f;
constexpr float kDeathFxLifetime = 0.45f;  // seconds of game time
constexpr float kHitFxLifetime = 0.25f;
constexpr float kDeadHitFxLifetime = 0.5f;

// An effect from the pool: plays for a while, then goes back.
class PooledEffect : public engine::Component {
public:
    float lifetime = 0.3f;

    void OnEnable() override { StartCoroutine(ReturnToPool(lifetime)); }

private:
    engine::Routine ReturnToPool(float seconds) {
        co_await engine::WaitForSeconds(seconds);
        engine::ObjectPool::Despawn(gameObject());
    }
};

engine::SpriteRenderer* Sprite(GameObject* go, std::string sprite, const char* layer, int order) {
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

std::vector<std::string> Frames(const std::string& prefix, int count) {
    std::vector<std::string> frames;
    for (int i = 0; i < count; ++i) frames.push_back(prefix + std::to_string(i));
    return frames;
}

// A puff of smoke where an enemy fell: the puff's frames and a few specks flying off.
const engine::Template& DeathFx() {
    static const engine::Template fx("EnemyDeathFx", [] {
        GameObject* go = engine::CreateGameObject("EnemyDeathFx");
        auto* puff = Sprite(go, "death_puff_0", "Effect", 20);
        auto* animator = go->AddComponent<Animator>();
        animator->renderer = puff;
        animator->defaultState = "Puff";
        animator->keepStateOnDisable = false;
        animator->AddState({.name = "Puff", .frames = Frames("death_puff_", 4), .fps = 4.f / kDeathFxLifetime, .loop = false});
        auto* specks = go->AddComponent<engine::ParticleSystem>();
        specks->playOnAwake = true;
        specks->looping = false;
        specks->duration = 0.2f;
        specks->emissionRate = 0.f;
        specks->bursts = {{0.f, 10}};
        specks->startLifetime = {0.25f, 0.45f};
        specks->startSpeed = {0.8f, 2.f};
        specks->startSize = {0.05f, 0.1f};
        specks->startColor = engine::Color::FromHexRGB(0xd8d0e8);
        specks->drag = 2.f;
        specks->sprite = "particle_soft";
        specks->sortingLayerName = "Effect";
        specks->sortingOrder = 21;
        specks->simulationSpace = engine::ParticleSystem::Space::World;
        go->AddComponent<PooledEffect>()->lifetime = kDeathFxLifetime;
        return go;
    });
    return fx;
}

// Where a dead hit struck: crossed blades that flash and shrink away, and a burst of red sparks.
const engine::Template& DeadHitFx() {
    static const engine::Template fx("DeadHitFx", [] {
        GameObject* go = engine::CreateGameObject("DeadHitFx");
        auto* mark = Sprite(go, "dead_hit_mark", "Effect", 22);
        go->transform()->SetLocalScale({0.7f, 0.7f, 1.f});
        auto* animator = go->AddComponent<Animator>();
        animator->renderer = mark;
        animator->defaultState = "Flash";
        animator->AddState({.name = "Flash",
                            .loop = false,
                            .motions = {{.kind = MotionKind::Squash, .amplitude = 0.25f, .period = kDeadHitFxLifetime}}});
        auto* sparks = go->AddComponent<engine::ParticleSystem>();
        sparks->playOnAwake = true;
        sparks->looping = false;
        sparks->duration = 0.2f;
        sparks->emissionRate = 0.f;
        sparks->bursts = {{0.f, 12}};
        sparks->startLifetime = {0.2f, 0.4f};
        sparks->startSpeed = {1.5f, 3.f};
        sparks->startSize = {0.06f, 0.12f};
        sparks->startColor = engine::Color::FromHexRGB(0xff5a5f);
        sparks->drag = 1.5f;
        sparks->sprite = "particle_spark";
        sparks->sortingLayerName = "Effect";
        sparks->sortingOrder = 23;
        sparks->simulationSpace = engine::ParticleSystem::Space::World;
        go->AddComponent<PooledEffect>()->lifetime = kDeadHitFxLifetime;
        return go;
    });
    return fx;
}

// Stars circling over a stunned enemy's head, 0.8 units wide at scale 1; the enemy places them.
const engine::Template& StunStars() {
    static const engine::Template fx("StunStars", [] {
        GameObject* go = engine::CreateGameObject("StunStars");
        auto* spin = go->AddComponent<Animator>();
        spin->renderer = Sprite(go, "stun_stars_0", "Effect", 3);
        spin->defaultState = "Spin";
        spin->AddState({.name = "Spin", .frames = Frames("stun_stars_", 4), .fps = 10.f});
        return go;
    });
    return fx;
}

// Where an enemy shot struck the turret.
const engine::Template& ShotHitFx() {
    static const engine::Template fx("EnemyShotHitFx", [] {
        GameObject* go = engine::CreateGameObject("EnemyShotHitFx");
        auto* spark = Sprite(go, "hit_spark_0", "Effect", 12);
        go->transform()->SetLocalScale({0.5f, 0.5f, 1.f});
        auto* animator = go->AddComponent<Animator>();
        animator->renderer = spark;
        animator->defaultState = "Spark";
        animator->AddState({.name = "Spark", .frames = Frames("hit_spark_", 3), .fps = 3.f / kHitFxLifetime, .loop = false});
        go->AddComponent<PooledEffect>()->lifetime = kHitFxLifetime;
        return go;
    });
    return fx;
}

// The shooter's bolt: made and destroyed by the enemy, touching only the turret.
const engine::Template& EnemyShot() {
    static const engine::Template shot("EnemyProjectile", [] {
        GameObject* go = engine::CreateGameObject("EnemyProjectile");
        go->layer = CombatLayers::EnemyShot;
        Sprite(go, "enemy_shot", "Effect", 4)->transform()->SetLocalScale({0.6f, 0.6f, 1.f});
        auto* collider = go->AddComponent<engine::CircleCollider2D>();
        collider->SetIsTrigger(true);
        collider->SetRadius(kShotRadius);
        go->AddComponent<EnemyProjectile>()->projectileFx = &ShotHitFx();
        return go;
    });
    return shot;
}

// What differs from one enemy kind to the next.
struct Kind {
    const char* name;
    int enemyID;
    EnemyController::TYPE type;
    bool isBoss;
    float scale;         // of the whole enemy
    Vector2 bodySize;    // the collider, in the unscaled sprite's units
    Vector2 bodyOffset;
};

// The parts every enemy has: its object on the enemy layer with the collider (switched on by
// InitEnemy), a shadow, a body drawn by the animator and the controller.
GameObject* EnemyBase(const Kind& kind, EnemyController*& controller, engine::SpriteRenderer*& body) {
    GameObject* go = engine::CreateGameObject(kind.name);
    go->tag = "Enemy";
    go->layer = CombatLayers::Enemy;
    go->transform()->SetLocalScale({kind.scale, kind.scale, 1.f});
    auto* col = go->AddComponent<engine::BoxCollider2D>();
    col->SetIsTrigger(true);
    col->SetSize(kind.bodySize);
    col->SetOffset(kind.bodyOffset);
    col->SetEnabled(false);

    GameObject* shadow = engine::CreateGameObject("Shadow", go->transform());
    shadow->transform()->SetLocalPosition({0.f, -kind.bodySize.y * 0.5f, 0.f});
    Sprite(shadow, "unit_shadow", "Unit", -1);
    body = Sprite(engine::CreateGameObject("Body", go->transform()), "", "Unit", 0);

    controller = go->AddComponent<EnemyController>();
    controller->enemyID = kind.enemyID;
    controller->currentType = kind.type;
    controller->isBoss = kind.isBoss;
    controller->bloodFx = &DeathFx();
    controller->deadHitFx = &DeadHitFx();
    controller->stunFx = &StunStars();
    return go;
}

// An animator for frame-drawn enemies: walking cycles its frames with a little hop, a strike plays
// its frames once with a lunge towards the turret (the enemy faces it along local +x), and
// between strikes it stands.
void FrameAnimator(GameObject* go, engine::SpriteRenderer* body, const std::string& art, int walkFrames,
                   int attackFrames, float hop, float lunge) {
    auto* animator = go->AddComponent<Animator>();
    animator->renderer = body;
    animator->defaultState = "Idle";
    animator->AddState({.name = "Idle",
                        .frames = {"enemy_" + art + "_idle"},
                        .motions = {{.kind = MotionKind::Squash, .amplitude = 0.03f, .period = 1.2f}}});
    animator->AddState({.name = "Walk",
                        .frames = Frames("enemy_" + art + "_walk_", walkFrames),
                        .fps = 8.f,
                        .motions = {{.kind = MotionKind::Bob, .amplitude = hop, .period = 0.25f}}});
    // The last frame is the blow: it shows from the hit on.
    animator->AddState({.name = "Attack",
                        .frames = Frames("enemy_" + art + "_attack_", attackFrames),
                        .fps = static_cast<float>(attackFrames - 1) / kHitTime,
                        .loop = false,
                        .motions = {{.kind = MotionKind::Lunge, .amplitude = lunge, .period = 0.35f}}});
    animator->AddRule("Attack", "Attack", true);
    animator->AddRule("Walk", "Walk", true);
}

GameObject* Walker() {
    EnemyController* c;
    engine::SpriteRenderer* body;
    GameObject* go = EnemyBase({"Walker", EnemyKind::Walker, EnemyController::TYPE::MELEE, false, 0.6f,
                                {0.55f, 0.6f}, {-0.1f, -0.05f}},
                               c, body);
    FrameAnimator(go, body, "walker", 4, 3, 0.04f, 0.12f);
    return go;
}

GameObject* Runner() {
    EnemyController* c;
    engine::SpriteRenderer* body;
    GameObject* go = EnemyBase({"Runner", EnemyKind::Runner, EnemyController::TYPE::MELEE, false, 0.5f,
                                {0.7f, 0.4f}, {0.f, -0.02f}},
                               c, body);
    FrameAnimator(go, body, "runner", 4, 2, 0.02f, 0.16f);
    return go;
}

GameObject* Shooter() {
    EnemyController* c;
    engine::SpriteRenderer* body;
    GameObject* go = EnemyBase({"Shooter", EnemyKind::Shooter, EnemyController::TYPE::RANGE, false, 0.6f,
                                {0.45f, 0.75f}, {-0.06f, -0.05f}},
                               c, body);
    FrameAnimator(go, body, "shooter", 4, 3, 0.03f, 0.04f);
    // The orb at the top of the staff.
    GameObject* firePos = engine::CreateGameObject("FirePos", go->transform());
    firePos->transform()->SetLocalPosition({0.12f, 0.32f, 0.f});
    c->firePos = firePos->transform();
    c->enemyProjectile = &EnemyShot();
    return go;
}

// The boss is built from parts: a body that sways as it stomps and two arms that swing while it
// walks and punch at the turret when it strikes.
GameObject* Boss() {
    EnemyController* c;
    engine::SpriteRenderer* body;
    GameObject* go = EnemyBase({"Boss", EnemyKind::Boss, EnemyController::TYPE::MELEE, true, 0.75f,
                                {1.1f, 1.2f}, {0.f, -0.1f}},
                               c, body);
    body->sprite = "enemy_boss_body";
    body->sortingOrder = 1;
    auto arm = [go](const char* name, Vector3 at, int order, engine::Color tint) {
        GameObject* a = engine::CreateGameObject(name, go->transform());
        a->transform()->SetLocalPosition(at);
        auto* r = Sprite(a, "enemy_boss_arm", "Unit", order);
        r->color = tint;
        return r;
    };
    engine::SpriteRenderer* backArm = arm("BackArm", {-0.5f, 0.12f, 0.f}, 0, engine::Color(0.7f, 0.7f, 0.7f, 1.f));
    engine::SpriteRenderer* frontArm = arm("FrontArm", {0.5f, 0.08f, 0.f}, 2, engine::Color::White());

    auto* animator = go->AddComponent<Animator>();
    animator->renderer = body;
    animator->defaultState = "Idle";
    animator->AddState({.name = "Idle",
                        .motions = {{.kind = MotionKind::Squash, .amplitude = 0.02f, .period = 1.6f}}});
    animator->AddState({.name = "Walk",
                        .motions = {{.kind = MotionKind::Bob, .amplitude = 0.05f, .period = 0.5f},
                                    {.kind = MotionKind::Sway, .amplitude = 4.f, .period = 1.f},
                                    {.kind = MotionKind::Sway, .amplitude = 25.f, .period = 1.f, .target = backArm},
                                    {.kind = MotionKind::Sway, .amplitude = 25.f, .period = 1.f, .phase = 0.5f,
                                     .target = frontArm}}});
    animator->AddState({.name = "Attack",
                        .loop = false,
                        .motions = {{.kind = MotionKind::Lunge, .amplitude = 0.35f, .period = 0.35f,
                                     .direction = {1.f, -0.2f}, .target = frontArm},
                                    {.kind = MotionKind::Squash, .amplitude = 0.06f, .period = 0.35f}}});
    animator->AddRule("Attack", "Attack", true);
    animator->AddRule("Walk", "Walk", true);
    return go;
}

}  // namespace

const std::vector<engine::Template>& EnemyTemplates() {
    static const std::vector<engine::Template> templates = [] {
        std::vector<engine::Template> t(EnemyKind::Count);
        t[EnemyKind::Walker] = engine::Template("Walker", Walker);
        t[EnemyKind::Runner] = engine::Template("Runner", Runner);
        t[EnemyKind::Shooter] = engine::Template("Shooter", Shooter);
        t[EnemyKind::Boss] = engine::Template("Boss", Boss);
        return t;
    }();
    return templates;
}

}  // namespace game
