/*
 * Hands the owning object to the pool's Despawn instead of destroying it.
 */
#include "game/core/RemoveObject.h"

#include "engine/pool/ObjectPool.h"

namespace game {

void RemoveObject::Remove() { engine::ObjectPool::Despawn(gameObject()); }

}  // namespace game
