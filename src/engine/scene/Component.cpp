/*
 * Passes a component's enabling and its routines on to the engine, with flags that skip the call
 * when nothing would change. Routines are started under the component's address, and the same
 * address finds them again when they are stopped. Name and tag are read through the game object,
 * so they need an attached component.
 */
#include "engine/scene/Component.h"

#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/scene/GameObject.h"

namespace engine {

Component::~Component() {
    if (gameObject_ && gameObject_->watched()) GameObject::NoteWatchedChange();
    if (Engine* e = Engine::Current()) {
        if (hasRoutines_) e->routines().StopAll(this);
        e->UnregisterComponent(this);
    }
}

void Component::PrefetchForUpdate() const {
    if (transform_) transform_->PrefetchPlacement();
}

const std::string& Component::name() const { return gameObject_->name; }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the engine is called, so a nested call with the same value returns at the
    // check above.
    enabled_ = value;
    if (gameObject_ && gameObject_->watched()) GameObject::NoteWatchedChange();
    Engine* e = Engine::Current();
    if (value)
        e->ActivateComponent(this);
    else
        e->DeactivateComponent(this);
}

void Component::WantUpdates(bool wanted) {
    noUpdate_ = !wanted;
    // Before OnEnable has run, only the flag changes.
    if (wanted && enabledCalled_)
        if (Engine* e = Engine::Current()) e->ListForUpdates(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

Coroutine Component::StartCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Debug::LogWarning(std::string("Coroutine couldn't be started because the game object '") +
                          (gameObject_ ? gameObject_->name : std::string()) + "' is inactive!");
        return {};
    }
    // Set before Start, which runs the routine up to its first wait: a StopAllCoroutines made in
    // there already needs the flag.
    hasRoutines_ = true;
    return Coroutine{Engine::Current()->routines().Start(this, std::move(routine))};
}

void Component::StopCoroutine(Coroutine handle) { Engine::Current()->routines().Stop(handle.id); }

void Component::StopAllCoroutines() {
    if (hasRoutines_) Engine::Current()->routines().StopAll(this);
}

}  // namespace engine
