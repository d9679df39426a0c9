/*
 * Gives a spawned drop the sprite of its kind, then returns it to the object pool after kShowTime.
 * InitItem also starts that countdown, so it is called once per spawn, after type is set.
 */
#include "game/core/GiftItem.h"

#include "engine/log/Debug.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

namespace game {

void GiftItem::InitItem() {
    itemSpr = GetComponent<engine::SpriteRenderer>();
    if (type == TYPE::COIN || type == TYPE::GOLD) {
        const auto index = static_cast<std::size_t>(type);
        if (!itemSpr) {
            engine::Debug::LogWiringError("[GiftItem] {} has no sprite renderer", name());
        } else if (index >= spriteList.size()) {
            engine::Debug::LogWiringError("[GiftItem] {} has no sprite for kind {} ({} in its list)", name(), index,
                                    spriteList.size());
        } else {
            itemSpr->sprite = spriteList[index];
        }
    }
    // Starts even when no sprite could be set, so a miswired drop still leaves the scene.
    StartCoroutine(RemoveObj());
}

engine::Routine GiftItem::RemoveObj() {
    co_await engine::WaitForSeconds(kShowTime);
    engine::ObjectPool::Despawn(gameObject());
}

}  // namespace game
