#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Ref.h"

namespace engine {
class Component;
class GameObject;
}

namespace engine::ui {

class ILayoutController;
class ILayoutElement;
class ILayoutIgnorer;
class RectTransform;
class UIBehaviour;

// The UI-relevant components of one object, found once and kept until its components change
// (the UI passes run every frame and would otherwise search every object's components anew).
struct UINode {
    RectTransform* rect = nullptr;
    std::vector<UIBehaviour*> ui;  // in component order
    std::vector<std::pair<Component*, ILayoutElement*>> layoutElements;
    std::vector<std::pair<Component*, ILayoutController*>> layoutControllers;
    std::vector<std::pair<Component*, ILayoutIgnorer*>> layoutIgnorers;

    // What the entry was built from; a mismatch means the object's components changed.
    Ref<GameObject> owner;
    size_t count = 0;
    const Component* last = nullptr;
};

// The first enabled UI component of a kind on the node, or null.
template <class T>
T* FindEnabled(const UINode& n, uint32_t kind);

// The node of `go`, refreshed when its component list changed. The reference stays valid until
// a component of `go` is destroyed.
const UINode& NodeOf(const GameObject* go);
// Drops the cached node (a UI component of `go` is going away).
void ForgetNode(const GameObject* go);

}  // namespace engine::ui

#include "engine/ui/UIBehaviour.h"

template <class T>
T* engine::ui::FindEnabled(const UINode& n, uint32_t kind) {
    for (UIBehaviour* ub : n.ui)
        if ((ub->uiKinds() & kind) && ub->enabled()) return static_cast<T*>(ub);
    return nullptr;
}
