#include "game/combat/Fireball.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

void Fireball::Awake() {
    mRen = GetComponent<engine::SpriteRenderer>();
    mCol = GetComponent<engine::CircleCollider2D>();
}

void Fireball::Stunt() {
    if (mRen) mRen->visible = false;
    if (mCol) mCol->SetEnabled(false);
}

void Fireball::Live() {
    if (mRen) mRen->visible = true;
    if (mCol) mCol->SetEnabled(true);
}

}  // namespace game
