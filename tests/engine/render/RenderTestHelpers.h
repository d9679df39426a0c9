#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"

namespace render_test {

// A main camera at the origin showing 100 screen pixels a world unit.
inline engine::Camera* MainCamera() {
    engine::GameObject* go = engine::CreateGameObject("Main Camera");
    go->tag = "MainCamera";
    go->transform()->SetPosition({0, 0, -10});
    return go->AddComponent<engine::Camera>();
}

// Plain sprites the render tests draw, in the shared library: five 64-pixel squares, a backdrop
// and a barrel that turns about a point left of its middle. All at 100 pixels a unit.
inline void RegisterTestSprites() {
    auto& lib = engine::SpriteLibrary::Shared();
    auto add = [&lib](const char* name, int w, int h, engine::Vector2 pivot) {
        if (lib.Has(name)) return;
        engine::Sprite s;
        s.name = name;
        s.image = engine::Image(w, h);
        s.pivot = pivot;
        lib.Add(std::move(s));
    };
    for (const char* name : {"gold", "gem", "heart", "lock", "star"}) add(name, 64, 64, {0.5f, 0.5f});
    add("backdrop", 720, 1280, {0.5f, 0.5f});
    add("long_barrel", 128, 64, {36.f / 128.f, 0.5f});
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
