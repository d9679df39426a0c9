#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Routine;

// Handle of a started routine; 0 means none (the routine finished at once or was never started).
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

// A behaviour attached to a game object. The hooks run in the order of the frame (see Engine).
class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // The object's transform, the object's first component (kept here so that reaching it does
    // not read the object).
    Transform* transform() const { return transform_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // Behaviour enabled flag: a disabled component gets no per-frame hook.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines run on this component; they stop when its object is destroyed or deactivated.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine handle);
    void StopAllCoroutines();

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hook only notes that this component has no per-frame work, so the frame skips it
    // from then on. An override must therefore never call Component::Update().
    virtual void Update() { noUpdate_ = true; }
    // Called by the frame a few components before this one's Update, to ask memory for what the
    // hook will read beyond the component itself (which the frame asks for on its own): by
    // default the transform's placement. It must only compute addresses, never read through
    // them: what they point at may be gone.
    virtual void PrefetchForUpdate() const;
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

protected:
    // Switches the per-frame hook off, or on again, for a component whose per-frame work comes
    // and goes (an animator plays timed events in some states and nothing in others). Off, the
    // frame skips it without reading it, as one without a hook.
    void WantUpdates(bool wanted);

private:
    friend class GameObject;
    friend class Engine;
    // The object's layer was assigned a new value (colliders keep a copy).
    virtual void OnLayerChanged() {}

    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool hasRoutines_ = false;
    bool noUpdate_ = false;
    bool listed_ = false;           // in the engine's list of components whose hook may run
    size_t updateSlot_ = SIZE_MAX;  // index in the engine's creation-order list
};

}  // namespace engine
