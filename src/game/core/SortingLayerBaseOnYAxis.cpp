/*
 * Subtracts a step count derived from the height from each sprite's authored order. CollectSprites
 * records the authored orders, and SetOrders computes from that record rather than from the
 * current order, so repeated passes do not add up. OnEnable and Initial choose between a single
 * pass and a routine that keeps following the height until the object is disabled.
 */
#include "game/core/SortingLayerBaseOnYAxis.h"

#include <cmath>

#include "engine/math/Numbers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

int SortingLayerBaseOnYAxis::OrderAt(int authored, float y) {
    // Single-precision product, cut towards zero; a far-off height clamps instead of wrapping.
    const float steps = y * static_cast<float>(offset);
    // With offset 10000, an authored order of 5 becomes 5 - 15000 = -14995 at y = 1.5 and 15005 at
    // y = -1.5.
    return engine::SatSub(authored, engine::TruncToInt(static_cast<double>(steps)));
}

void SortingLayerBaseOnYAxis::Awake() { CollectSprites(); }

void SortingLayerBaseOnYAxis::OnEnable() {
    switch (type) {
        case TypeSorting::Update:
            SetOrders(CurrentY());
            lastPosYAxist = CurrentY();
            StartFollowing();
            break;
        case TypeSorting::OneTime:
            SetOrders(CurrentY());
            break;
        case TypeSorting::Initial:
            break;
    }
}

void SortingLayerBaseOnYAxis::OnDisable() { StopFollowing(); }

void SortingLayerBaseOnYAxis::Initial(float yAxis, TypeSorting typeSorting) {
    type = typeSorting;
    // A follow still running from OnEnable or an earlier call could overwrite the order set from
    // yAxis.
    StopFollowing();
    if (!collected_) CollectSprites();
    SetOrders(yAxis);
    if (type == TypeSorting::Update) {
        SetOrders(CurrentY());
        lastPosYAxist = CurrentY();
        StartFollowing();
    }
}

void SortingLayerBaseOnYAxis::CollectSprites() {
    std::vector<engine::SpriteRenderer*> found;
    gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(found, true);
    elementSprites.assign(found.begin(), found.end());
    defaultSortingLayers.clear();
    // Entry i belongs to elementSprites[i]; SetOrders relies on the two lists staying parallel.
    for (const engine::SpriteRenderer* r : found) defaultSortingLayers.push_back(r->sortingOrder);
    collected_ = true;
}

void SortingLayerBaseOnYAxis::SetOrders(float y) {
    // A sprite destroyed since collection reads as null and is skipped, without shifting the
    // indices of the others.
    for (size_t i = 0; i < elementSprites.size(); ++i)
        if (engine::SpriteRenderer* r = elementSprites[i].get()) r->sortingOrder = OrderAt(defaultSortingLayers[i], y);
}

void SortingLayerBaseOnYAxis::StartFollowing() {
    // Only an active object runs routines; enabling it again starts the follow anew.
    if (gameObject()->activeInHierarchy()) routineUpdateSprite = StartCoroutine(UpdateSprite());
}

void SortingLayerBaseOnYAxis::StopFollowing() {
    if (routineUpdateSprite) StopCoroutine(routineUpdateSprite);
    routineUpdateSprite = {};
}

float SortingLayerBaseOnYAxis::CurrentY() const { return transform()->position().y; }

engine::Routine SortingLayerBaseOnYAxis::UpdateSprite() {
    while (true) {
        co_await engine::NextFrame{};
        const float y = CurrentY();
        if (std::fabs(lastPosYAxist - y) > 0.001f) SetOrders(y);
        lastPosYAxist = y;
    }
}

}  // namespace game
