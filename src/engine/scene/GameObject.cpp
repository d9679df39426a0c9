#include "engine/scene/GameObject.h"

#include "engine/core/Engine.h"

namespace engine {

GameObject::GameObject(std::string n, Scene* scene) : name(std::move(n)), scene_(scene) {}

GameObject::~GameObject() {
    // Components go in reverse order, the transform (always first) last.
    while (!components_.empty()) components_.pop_back();
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    if (!transform_) transform_ = dynamic_cast<Transform*>(c);
    components_.push_back(std::move(component));
    Engine* e = Engine::Current();
    e->RegisterComponent(c);
    e->ActivateComponent(c);
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActive();
}

void GameObject::RefreshActive() {
    Transform* p = transform_->parent();
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine* e = Engine::Current();
    const size_t n = components_.size();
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
    std::vector<Transform*> children = transform_->children();
    for (Transform* child : children)
        if (child->parent() == transform_) child->gameObject()->RefreshActive();
}

}  // namespace engine
