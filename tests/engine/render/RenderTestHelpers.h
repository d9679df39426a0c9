#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace render_test {

// A main camera at the origin showing 100 screen pixels a world unit.
inline engine::Camera* MainCamera() {
    engine::GameObject* go = engine::CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 0, -10});
    return go->AddComponent<engine::Camera>();
}

inline engine::SpriteRenderer* Place(const char* name, const char* sprite, const char* layer = "Default",
                                      int order = 0, engine::Vector3 at = {}) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->transform()->SetPosition(at);
    auto* r = go->AddComponent<engine::SpriteRenderer>();
    r->sprite = sprite;
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
}

}  // namespace render_test
