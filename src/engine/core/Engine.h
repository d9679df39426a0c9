#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Context.h"
#include "engine/math/Vector.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"

namespace engine {

// A facility that takes part in the frame (physics, animations, rendering, ...).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void OnEvents() {}
    virtual void OnPhysics() {}
    virtual void OnAnimations() {}
    virtual void OnRender() {}
    // An object is about to be deleted (after its destroy hooks ran).
    virtual void OnObjectDeleted(GameObject* /*go*/) {}
};

// Runs the frame (one thread, always in this order):
//  1 events  2 time  3 physics  4 first-frame hooks  5 per-frame hooks  6 routines
//  7 value animations  8 deferred destruction and scene loads  9 render.
// Creation and enable hooks run when a component is added to an active object, or when a scene or
// template build ends; a component created during a frame gets its first frame on the next one.
class Engine {
public:
    struct Options {
        double fixedDelta = 1.0 / 60.0;
        uint32_t seed = 0;
        bool seedGiven = false;
    };

    Engine();
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running on this thread, or null.
    static Engine* Current() {
        const Context* c = Context::CurrentIfAny();
        return c ? c->engine() : nullptr;
    }
    // What this engine keeps besides its scenes (see Context); it goes with the engine.
    Context& context() { return *context_; }

    // One frame with the given real time step (headless: the fixed frame).
    void Step(double realDelta);
    void Step() { Step(options_.fixedDelta); }
    void StepFrames(int frames);
    // Advances by whole frames for `seconds` of real time.
    void StepSeconds(double seconds);
    double fixedDelta() const { return options_.fixedDelta; }
    bool quitRequested() const { return quitRequested_; }
    // What the program should exit with: 0 unless a quit said something failed.
    int exitCode() const { return exitCode_.load(std::memory_order_acquire); }

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    RoutineScheduler& routines() { return routines_; }

    template <class T> T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        systems_.push_back(std::move(system));
        return raw;
    }
    template <class T> T* GetSystem() const {
        for (auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // Lifecycle notifications from the backend or an SDK; delivered in the events phase of the next
    // frame. These three and Post may be called from any thread; what one thread hands over
    // arrives in the order it was handed over.
    void NotifyFocus(bool focused);
    // While the application is paused (minimised, or another activity in front, such as a
    // full-screen ad) the game does not run: a frame delivers its events, advances the real clock
    // and renders, and skips physics, hooks, routines and animations, as a phone stops the game.
    void NotifyPause(bool paused);
    bool paused() const { return paused_; }
    // Quits after this frame's quit hooks; a non-zero code says the run failed.
    void RequestQuit(int exitCode = 0);
    // Called after the pause and quit hooks, before the saved settings are flushed.
    std::function<void()> onPause;
    std::function<void()> onQuit;
    // Functions to run in the events phase of the next frame (backends, SDK bridges).
    void Post(std::function<void()> fn);

    // Build scope: creation hooks of objects made inside wait until the outermost scope ends.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Used by GameObject, Component and Scene.
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void ActivateComponent(Component* c);
    void ListForUpdates(Component* c);
    void MergeRelisted();
    void DeactivateComponent(Component* c);
    void QueueDestroy(Object* o, float delay);
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void KeepAcrossLoads(GameObject* go);
    // Moves an object and its subtree into another scene's ownership.
    void MoveToScene(GameObject* go, Scene* scene);
    void ReplaceActiveScene(std::unique_ptr<Scene> scene);

    template <class F> void ForEachLoadedObject(F&& f) const {
        for (const Scene* s : {active_.get(), persistent_.get()})
            for (size_t i = 0; i < s->objects().size(); ++i) f(s->objects()[i].get());
    }

private:
    void RunStarts();
    void RunUpdates();
    void DestroyAllIn(Scene& scene);
    void ProcessDestroyQueue();
    void DispatchLifecycle();
    template <class F> void ForEachActiveComponent(F&& f);

    // First, so that it goes last: the objects' and systems' destructors still reach it.
    std::unique_ptr<Context> context_;
    Options options_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;

    std::vector<Component*> components_;  // creation order; null where deleted
    // Slots, in order, of the components that are switched on and not known to have no per-frame
    // hook. A component leaves the list when it is switched off and comes back when switched on.
    std::vector<uint32_t> updating_;
    std::vector<uint32_t> nextUpdating_;  // the list the update pass writes, swapped in after it
    std::vector<uint32_t> relisted_;      // switched on again, to join the list after the pass
    std::vector<uint32_t> aheadOfPass_;   // switched on again during the pass, still to come in it
    uint32_t passSlot_ = 0;               // the slot whose hook runs now
    size_t deletedComponents_ = 0;
    bool iteratingComponents_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startBatch_;
    std::vector<Ref<Component>> pendingBuild_;
    int buildDepth_ = 0;

    struct PendingDestroy {
        Ref<Object> object;
        double at;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> destroyBatch_;

    // What other threads hand to the frame (lock-free queues); each frame takes what is there into
    // a batch kept between frames, so what a handler hands over runs in the next frame.
    struct Handoff;
    std::unique_ptr<Handoff> handoff_;
    std::vector<std::function<void()>> postedBatch_;
    std::vector<int> lifecycleBatch_;  // encoded events: focus/pause with value, quit
    bool paused_ = false;
    bool quitRequested_ = false;
    std::atomic<int> exitCode_{0};
};

// Scene-object helpers in the style of the mobile engine.
GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Transform* parent = nullptr);
GameObject* Instantiate(const Template& t, Vector3 position, float rotation, Transform* parent = nullptr);
// Destroys at the end of the frame (or after `delay` seconds of scaled time).
void Destroy(Object* object, float delay = 0.f);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* go);
// Looks up "Root/Child/Grandchild" from the root objects of the active scene, then of the
// objects kept across loads.
GameObject* FindGameObjectByPath(std::string_view path);

template <class T> T* FindObjectOfType(bool includeInactive = false) {
    T* found = nullptr;
    Engine::Current()->ForEachLoadedObject([&](GameObject* go) {
        if (found || go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) return;
        found = go->GetComponent<T>();
    });
    return found;
}
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    Engine::Current()->ForEachLoadedObject([&](GameObject* go) {
        if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy())) return;
        go->GetComponents<T>(out);
    });
    return out;
}

}  // namespace engine
