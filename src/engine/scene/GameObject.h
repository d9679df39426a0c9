#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Context.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// A named object in a scene: tag, layer, active flag, a transform and components.
class GameObject final : public Object {
public:
    ~GameObject() override;

    // The object's physics layer (0..31). It reads and assigns as an int; an assignment that
    // changes it tells the object's components, so colliders keep their own copy up to date.
    class Layer {
    public:
        Layer(const Layer&) = delete;
        operator int() const { return value_; }
        Layer& operator=(int value);
        Layer& operator=(const Layer& other) { return *this = static_cast<int>(other); }

    private:
        friend class GameObject;
        explicit Layer(GameObject& owner) : owner_(owner) {}
        GameObject& owner_;
        int value_ = 0;
    };

    std::string name;
    std::string tag = "Untagged";
    Layer layer{*this};

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }

    // Adds a component. Its creation hook runs at once (or, while a scene or template is being
    // built, when the build ends, so fields set by the builder are visible to it).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        GetComponents<T>(out);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // What a module above the scene keeps about this object, found without a search (the UI keeps
    // its components by kind here). It goes with the object; a module that finds it out of date
    // replaces it.
    struct Extension {
        virtual ~Extension() = default;
    };
    Extension* extension() const { return extension_.get(); }
    void SetExtension(std::unique_ptr<Extension> extension) const { extension_ = std::move(extension); }

    // Objects a module keeps derived state about (the UI's objects: everything under a canvas,
    // and what lies above one) are watched: a change to their hierarchy advances a count, so that
    // the module can tell cheaply whether what it derived still holds. The changes counted are
    // becoming active or inactive, a parent or sibling place changed, a component added, switched
    // on or off, or destroyed, the object marked for destruction or deleted, or moved to another
    // scene. Changes to objects no one watches (a crowd of enemies) count nothing. Frame thread
    // only, like the hierarchy.
    void Watch() const { watched_ = true; }
    bool watched() const { return watched_; }
    static uint64_t watchedChanges() { return WatchedChanges().count; }
    // Counts a change that the checks above cannot see (a new canvas, a scene replaced).
    static void NoteWatchedChange() { ++WatchedChanges().count; }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    GameObject(std::string name, Scene* scene);
    void Attach(std::unique_ptr<Component> component);
    // Recomputes the in-hierarchy state of this subtree and runs enable or disable hooks.
    void RefreshActive();
    struct WatchedChangeCount {
        uint64_t count = 0;
    };
    static WatchedChangeCount& WatchedChanges() { return Context::Current().Get<WatchedChangeCount>(); }

    Scene* scene_;
    Transform* transform_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    mutable bool watched_ = false;
    size_t sceneIndex_ = 0;
    std::vector<std::unique_ptr<Component>> components_;
    // The components go in ~GameObject's body, so one that drops it meets it still there.
    mutable std::unique_ptr<Extension> extension_;
};

template <class T> T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

}  // namespace engine
