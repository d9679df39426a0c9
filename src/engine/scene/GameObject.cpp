/*
 * Attaches components to a game object and carries its active state down the hierarchy. An object
 * is active in the hierarchy only when its own flag and its parent's computed state both are.
 * RefreshActive stores the new state, switches the components, then recurses, so a parent is
 * settled before its children read it.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <array>

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string n, Scene* scene) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() {
    if (watched_) NoteWatchedChange();
    // Components go in reverse order, the transform (always first) last.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    // The cast gives null for other kinds, so this stays unset until a transform is attached; a
    // transform's own transform_ is itself.
    if (!transform_) transform_ = dynamic_cast<Transform*>(c);
    c->transform_ = transform_;
    components_.push_back(std::move(component));
    if (watched_) NoteWatchedChange();
    Engine* e = Engine::Current();
    e->RegisterComponent(c);
    e->ActivateComponent(c);
}

GameObject::Layer& GameObject::Layer::operator=(int value) {
    if (value_ == value) return *this;
    value_ = value;
    for (const auto& c : owner_.components_) c->OnLayerChanged();
    return *this;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_->parent();
    // Switching on an object under an inactive parent gives false again, so the next line returns
    // and the subtree stays untouched.
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (watched_) NoteWatchedChange();
    Engine* e = Engine::Current();
    const size_t n = components_.size();
    // Components added by a hook lie past n and were activated by Attach; the second bound covers
    // a list that shrank.
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now) {
            e->ActivateComponent(c);
        } else {
            if (c->hasRoutines_) e->routines().StopAll(c);
            e->DeactivateComponent(c);
        }
        // A hook may have switched this object again; the nested call has done the work then.
        if (activeInHierarchy_ != now) return;
    }
    // Hooks may reparent children meanwhile: walk a copy, on the stack for the usual few.
    const std::vector<Transform*>& live = transform_->children();
    constexpr size_t kInline = 32;
    std::array<Transform*, kInline> inlineCopy;
    std::vector<Transform*> heapCopy;
    Transform* const* children = inlineCopy.data();
    const size_t count = live.size();
    if (count <= kInline) {
        std::copy(live.begin(), live.end(), inlineCopy.begin());
    } else {
        heapCopy = live;
        children = heapCopy.data();
    }
    // A child that a hook moved to another parent is skipped.
    for (size_t i = 0; i < count; ++i)
        if (children[i]->parent() == transform_) children[i]->gameObject()->RefreshActive();
}

}  // namespace engine
