#pragma once
#include <exception>
#include <vector>

#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine::ui {

// Delivering an event to the components of an object, in the style of the mobile engine: every
// enabled component of an active object that implements the handler gets it, in component
// order. An exception thrown by a handler is logged and the delivery goes on.
struct ExecuteEvents {
    template <class Handler>
    static bool CanHandle(const GameObject* go) {
        if (!go || !go->activeInHierarchy() || go->IsDestroying()) return false;
        for (auto& c : go->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // Returns whether any component took it.
    template <class Handler, class F>
    static bool Execute(GameObject* go, F&& call) {
        if (!CanHandle<Handler>(go)) return false;
        // Handlers may add or destroy components; hold them by reference first.
        std::vector<Ref<Component>> targets;
        for (auto& c : go->components())
            if (dynamic_cast<Handler*>(c.get()) && c->isActiveAndEnabled()) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            try {
                call(*dynamic_cast<Handler*>(c));
            } catch (const std::exception& ex) {
                Debug::LogException(ex);
            }
        }
        return true;
    }

    // The object itself or the nearest parent that can take the event; null when none can.
    template <class Handler>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
            if (CanHandle<Handler>(t->gameObject())) return t->gameObject();
        return nullptr;
    }

    // Delivers to the nearest object up the parents that takes it; returns that object.
    template <class Handler, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& call) {
        GameObject* target = GetEventHandler<Handler>(go);
        if (target) Execute<Handler>(target, call);
        return target;
    }
};

}  // namespace engine::ui
