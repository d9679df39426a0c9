#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {
class Component;
}

namespace engine::ui {

class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectTransform;
class UIBehaviour;

// The UI-relevant components of one object, found once and kept on the object until its
// components change (the UI passes run every frame and would otherwise search every object's
// components anew).
struct UINode final : GameObject::Extension {
    RectTransform* rect = nullptr;
    std::vector<UIBehaviour*> ui;  // in component order
    std::vector<uint32_t> kinds;   // beside ui: each one's uiKinds()
    uint32_t allKinds = 0;         // the kinds of all of them together
    std::vector<std::pair<Component*, ILayoutElement*>> layoutElements;
    std::vector<std::pair<Component*, ILayoutController*>> layoutControllers;
    std::vector<std::pair<Component*, ILayoutIgnorer*>> layoutIgnorers;

    // The enabled canvas groups and canvases from this object up to its scene root, nearest
    // first, each marked when it is the last of its object: what the groups' combined values are
    // worked out from (see CanvasGroup). Valid while `chainAt` is GameObject::watchedChanges();
    // every object on the way is watched.
    struct Link {
        UIBehaviour* behaviour;
        bool group;  // a CanvasGroup, else a Canvas
        bool lastOfObject;
    };
    mutable std::vector<Link> chain;
    mutable uint64_t chainAt = UINT64_MAX;

    // What the entry was built from; a mismatch means the object's components changed.
    size_t count = 0;
    const Component* last = nullptr;
};

// The first enabled UI component of a kind on the node, or null.
template <class T>
T* FindEnabled(const UINode& n, uint32_t kind);
// The first UI component of the node that is a T, enabled or not, or null (GetComponent<T>
// without a cast of every component): `kind` names the kinds a T has.
template <class T>
T* FindOfType(const UINode& n, uint32_t kind);

// The node of `go`, refreshed when its component list changed. The reference stays valid until
// a component of `go` is added or destroyed.
const UINode& NodeOf(const GameObject* go);
// Drops the cached node (a UI component of `go` is going away).
void ForgetNode(const GameObject* go);

}  // namespace engine::ui

#include "engine/ui/UIBehaviour.h"

template <class T>
T* engine::ui::FindOfType(const UINode& n, uint32_t kind) {
    if (!(n.allKinds & kind)) return nullptr;
    for (size_t i = 0; i < n.ui.size(); ++i)
        if ((n.kinds[i] & kind))
            if (T* t = dynamic_cast<T*>(n.ui[i])) return t;
    return nullptr;
}

template <class T>
T* engine::ui::FindEnabled(const UINode& n, uint32_t kind) {
    if (!(n.allKinds & kind)) return nullptr;
    for (size_t i = 0; i < n.ui.size(); ++i)
        if ((n.kinds[i] & kind) && n.ui[i]->enabled()) return static_cast<T*>(n.ui[i]);
    return nullptr;
}
