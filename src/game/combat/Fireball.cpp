#include "game/combat/Fireball.h"

#include "engine/core/Engine.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "game/combat/EnemyController.h"
#include "game/core/GameManager.h"
#include "game/progression/DataManager.h"
#include "game/records/CatalogueRows.h"

namespace game {

namespace {

// A row of the ally list: the damage (hit points taken per hit: value / 100) or the rest after a
// hit (1 / value seconds).
float SatelliteRow(CatalogueRow row) {
    const GameManager* gm = GameManager::instance;
    return gm && gm->dataManager ? static_cast<float>(gm->dataManager->Value(row)) : 0.f;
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

    if (enemy->currentState() != EnemyController::STATE::DIE) {
        enemy->HP -= SatelliteRow(Rows::SATELLITE_DAMAGE) * 0.01f;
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
    co_await engine::WaitForSeconds(1.f / SatelliteRow(Rows::SATELLITE_STUN_TIME));
    Live();
}

}  // namespace game
