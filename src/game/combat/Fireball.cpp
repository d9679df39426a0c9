#include "game/combat/Fireball.h"

#include <cstddef>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyController.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"

namespace game {

namespace {

// Rows of the ally list.
constexpr std::size_t kSatelliteDamage = 1;    // hit points taken per hit: value / 100
constexpr std::size_t kSatelliteStunTime = 2;  // rest after a hit: 1 / value seconds

float SatelliteRow(std::size_t index) {
    const GameManager* gm = GameManager::instance;
    if (!gm || !gm->dataManager) return 0.f;
    const std::vector<UpgradeItemModel>& rows = gm->dataManager->turretSatelliteUpgradeData;
    return index < rows.size() ? static_cast<float>(rows[index].currentValue) : 0.f;
}

}  // namespace

void Fireball::Awake() {
    mRen = GetComponent<engine::SpriteRenderer>();
    mCol = GetComponent<engine::CircleCollider2D>();
}

// The radius is where the scene put the ally; turning about the centre keeps it.
void Fireball::Update() {
    if (!target) return;
    transform()->RotateAround(target->transform()->position(), degreesPerSecond * engine::Time::deltaTime());
}

void Fireball::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->CompareTag("Enemy")) return;
    EnemyController* enemy = other->GetComponent<EnemyController>();
    if (!enemy) return;

    if (enemy->currentState != EnemyController::STATE::DIE) {
        enemy->HP -= SatelliteRow(kSatelliteDamage) * 0.01f;
        if (enemy->HP <= 0.f) {
            enemy->HP = 0.f;
            enemy->Die();
        }
    }
    // A killing touch shows no hit effect: the enemy shows its own death.
    if (enemy->HP > 0.f && projectileFx) engine::Instantiate(*projectileFx, transform()->position(), 0.f);
    StartCoroutine(StuntIE());
}

void Fireball::Stunt() {
    if (mRen) mRen->visible = false;
    if (mCol) mCol->SetEnabled(false);
}

void Fireball::Live() {
    if (mRen) mRen->visible = true;
    if (mCol) mCol->SetEnabled(true);
}

engine::Routine Fireball::StuntIE() {
    Stunt();
    co_await engine::WaitForSeconds(1.f / SatelliteRow(kSatelliteStunTime));
    Live();
}

}  // namespace game
