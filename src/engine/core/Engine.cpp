#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <iterator>

#include <concurrentqueue/concurrentqueue.h>

#include "engine/input/Input.h"
#include "engine/log/Debug.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
enum LifecycleEvent { kFocusOff, kFocusOn, kPauseOff, kPauseOn, kQuit };

// Whether destroying `o` changes a watched object's hierarchy (see GameObject::Watch).
bool WatchedObjectOf(const Object* o) {
    if (const auto* go = dynamic_cast<const GameObject*>(o)) return go->watched();
    const auto* c = dynamic_cast<const Component*>(o);
    return c && c->gameObject() && c->gameObject()->watched();
}
}  // namespace

struct Engine::Handoff {
    moodycamel::ConcurrentQueue<std::function<void()>> posted;
    moodycamel::ConcurrentQueue<int> lifecycle;
};

Engine::Engine() : Engine(Options{}) {}

Engine::Engine(Options options)
    : context_(Context::TakeThreadContext()), options_(options), handoff_(std::make_unique<Handoff>()) {
    assert(!context_->engine_ && "one engine at a time on a thread");
    context_->engine_ = this;
    Time::Reset();
    Input::Reset();
    SceneManager::Reset();
    Random::InitState(options.seedGiven ? options.seed : 0x5eed1234u);
    active_ = std::make_unique<Scene>("Untitled");
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
}

Engine::~Engine() {
    for (Scene* s : {active_.get(), persistent_.get()}) DestroyAllIn(*s);
    routines_.Clear();
    systems_.clear();
    SceneManager::Reset();
    context_->engine_ = nullptr;
}

void Engine::StepFrames(int frames) {
    for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
    const int frames = static_cast<int>(seconds / options_.fixedDelta + 0.5);
    StepFrames(frames);
}

void Engine::Step(double realDelta) {
    // 1 events
    Input::BeginFrame();
    // What is queued now goes into a batch kept between frames: handlers may queue more for the
    // next frame, and the batch does not give its storage back to the heap.
    for (std::function<void()> fn; handoff_->posted.try_dequeue(fn);) postedBatch_.push_back(std::move(fn));
    for (auto& fn : postedBatch_) fn();
    postedBatch_.clear();
    for (auto& s : systems_) s->OnEvents();
    DispatchLifecycle();
    if (paused_) {
        // The application is paused: nothing of the game runs; what is on screen is drawn again.
        Time::AdvancePaused(realDelta);
        for (auto& s : systems_) s->OnRender();
        return;
    }
    // 2 time
    Time::Advance(realDelta);
    // 3 physics
    for (auto& s : systems_) s->OnPhysics();
    // 4 first-frame hooks, 5 per-frame hooks
    RunStarts();
    RunUpdates();
    // 6 routines
    routines_.ResumeDue();
    // 7 value animations
    for (auto& s : systems_) s->OnAnimations();
    // 8 deferred destruction, then scene loads
    ProcessDestroyQueue();
    SceneManager::ProcessLoads();
    // 9 render
    for (auto& s : systems_) s->OnRender();
}

void Engine::NotifyFocus(bool focused) { handoff_->lifecycle.enqueue(focused ? kFocusOn : kFocusOff); }
void Engine::NotifyPause(bool paused) { handoff_->lifecycle.enqueue(paused ? kPauseOn : kPauseOff); }
void Engine::RequestQuit(int exitCode) {
    int code = exitCode_.load(std::memory_order_relaxed);
    while (exitCode > code && !exitCode_.compare_exchange_weak(code, exitCode, std::memory_order_acq_rel)) {
    }
    handoff_->lifecycle.enqueue(kQuit);
}
void Engine::Post(std::function<void()> fn) { handoff_->posted.enqueue(std::move(fn)); }

template <class F> void Engine::ForEachActiveComponent(F&& f) {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_ && !c->gameObject_->destroying_) f(c);
    }
}

void Engine::DispatchLifecycle() {
    for (int ev; handoff_->lifecycle.try_dequeue(ev);) lifecycleBatch_.push_back(ev);
    for (int ev : lifecycleBatch_) {
        switch (ev) {
            case kFocusOn:
            case kFocusOff:
                ForEachActiveComponent([&](Component* c) { c->OnApplicationFocus(ev == kFocusOn); });
                break;
            case kPauseOn:
            case kPauseOff:
                ForEachActiveComponent([&](Component* c) { c->OnApplicationPause(ev == kPauseOn); });
                paused_ = ev == kPauseOn;
                if (ev == kPauseOn) {
                    if (onPause) onPause();
                    PlayerPrefs::Save();  // the platform flushes the saved settings on pause
                }
                break;
            case kQuit:
                if (quitRequested_) break;
                ForEachActiveComponent([&](Component* c) { c->OnApplicationQuit(); });
                if (onQuit) onQuit();
                PlayerPrefs::Save();
                quitRequested_ = true;
                break;
        }
    }
    lifecycleBatch_.clear();
}

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    buildDepth_ = 0;
    // Hooks may build more objects; those join the list and run in turn.
    for (size_t i = 0; i < pendingBuild_.size(); ++i) {
        Component* c = pendingBuild_[i].get();
        if (c) ActivateComponent(c);
    }
    pendingBuild_.clear();
}

void Engine::RegisterComponent(Component* c) {
    c->updateSlot_ = components_.size();
    components_.push_back(c);
    updating_.push_back(static_cast<uint32_t>(c->updateSlot_));
    c->listed_ = true;
}

void Engine::ListForUpdates(Component* c) {
    if (c->listed_ || c->noUpdate_ || c->updateSlot_ >= components_.size()) return;
    c->listed_ = true;
    const auto slot = static_cast<uint32_t>(c->updateSlot_);
    if (iteratingComponents_ && slot > passSlot_) {
        // Its turn in this pass is still to come, as if it had never left the list.
        aheadOfPass_.insert(std::lower_bound(aheadOfPass_.begin(), aheadOfPass_.end(), slot), slot);
    } else {
        relisted_.push_back(slot);
    }
}

void Engine::MergeRelisted() {
    if (relisted_.empty()) return;
    std::sort(relisted_.begin(), relisted_.end());
    nextUpdating_.clear();
    std::merge(updating_.begin(), updating_.end(), relisted_.begin(), relisted_.end(),
               std::back_inserter(nextUpdating_));
    updating_.swap(nextUpdating_);
    relisted_.clear();
}

void Engine::UnregisterComponent(Component* c) {
    if (c->updateSlot_ < components_.size() && components_[c->updateSlot_] == c) {
        components_[c->updateSlot_] = nullptr;
        ++deletedComponents_;
    }
    c->updateSlot_ = SIZE_MAX;
}

void Engine::ActivateComponent(Component* c) {
    if (buildDepth_ > 0) {
        pendingBuild_.emplace_back(c);
        return;
    }
    GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy() || c->destroying_ || go->destroying_) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        if (!go->activeInHierarchy() || c->destroying_) return;
    }
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        ListForUpdates(c);
        c->OnEnable();
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            pendingStart_.emplace_back(c);
        }
    }
}

void Engine::DeactivateComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    c->OnDisable();
}

void Engine::RunStarts() {
    startBatch_.swap(pendingStart_);
    for (auto& ref : startBatch_) {
        Component* c = ref.get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enabledCalled_ || c->destroying_) continue;
        c->started_ = true;
        c->Start();
    }
    startBatch_.clear();
}

namespace {
constexpr size_t kPrefetchAhead = 4;
}

void Engine::RunUpdates() {
    MergeRelisted();
    iteratingComponents_ = true;
    // Most components have no per-frame hook, and many sit on objects that are switched off. The
    // frame runs down the list of those switched on that may have a hook and drops each as soon as
    // it is known to have none or is switched off (switching it on lists it again), so that a crowd
    // of quiet or hidden ones costs nothing; the list keeps creation order. Components made during
    // the hooks were added behind the ones this pass goes through and run from the next frame on.
    const size_t n = updating_.size();
    nextUpdating_.clear();
    size_t i = 0, ahead = 0;
    for (;;) {
        uint32_t slot;
        if (ahead < aheadOfPass_.size() && (i >= n || aheadOfPass_[ahead] < updating_[i])) {
            slot = aheadOfPass_[ahead++];
        } else if (i < n) {
            // A crowd's components do not fit the caches: ask memory for one a few places on while
            // this one runs, and let one that was asked for earlier (its first lines are in by
            // now) ask for what its hook reads elsewhere (its transform, its renderer), so that
            // the hooks do not wait for one miss after another.
            if (i + 2 * kPrefetchAhead < n && components_[updating_[i + 2 * kPrefetchAhead]]) {
                const char* next = reinterpret_cast<const char*>(components_[updating_[i + 2 * kPrefetchAhead]]);
                // The fields of a component with a per-frame hook span a few cache lines.
                __builtin_prefetch(next);
                __builtin_prefetch(next + 64);
                __builtin_prefetch(next + 128);
            }
            if (i + kPrefetchAhead < n)
                if (const Component* next = components_[updating_[i + kPrefetchAhead]]) next->PrefetchForUpdate();
            slot = updating_[i++];
        } else {
            break;
        }
        Component* c = components_[slot];
        if (!c) continue;
        if (c->noUpdate_ || !c->enabledCalled_) {
            c->listed_ = false;
            continue;
        }
        if (c->started_) {
            passSlot_ = slot;
            c->Update();
            // The hook may have deleted its component: then the slot reads null.
            if (components_[slot] != c) continue;
            if (c->noUpdate_) {
                c->listed_ = false;
                continue;
            }
        }
        nextUpdating_.push_back(slot);
    }
    aheadOfPass_.clear();
    nextUpdating_.insert(nextUpdating_.end(), updating_.begin() + static_cast<std::ptrdiff_t>(n), updating_.end());
    updating_.swap(nextUpdating_);
    iteratingComponents_ = false;
    MergeRelisted();  // those switched on again behind the pass
    if (deletedComponents_ > 64 && deletedComponents_ * 2 > components_.size()) {
        // Both lists are in slot order, so the slots of updating_ move down in the same pass.
        size_t next = 0, still = 0;
        uint32_t moved = 0;
        for (size_t i = 0; i < components_.size(); ++i) {
            const bool listed = next < updating_.size() && updating_[next] == i;
            if (listed) ++next;
            Component* c = components_[i];
            if (!c) continue;
            if (listed) updating_[still++] = moved;
            c->updateSlot_ = moved;
            components_[moved++] = c;
        }
        components_.resize(moved);
        updating_.resize(still);
        deletedComponents_ = 0;
    }
}

void Engine::QueueDestroy(Object* o, float delay) {
    if (!o || o->destroying_) return;
    if (delay <= 0.f) {
        o->destroying_ = true;
        if (WatchedObjectOf(o)) GameObject::NoteWatchedChange();
    }
    destroyQueue_.push_back({Ref<Object>(o), Time::timeAsDouble() + std::max(0.f, delay)});
}

void Engine::ProcessDestroyQueue() {
    const double now = Time::timeAsDouble();
    // Destroy hooks may destroy more; keep going until nothing due is left.
    for (int pass = 0; pass < 16 && !destroyQueue_.empty(); ++pass) {
        bool any = false;
        destroyBatch_.swap(destroyQueue_);
        for (auto& item : destroyBatch_) {
            Object* o = item.object.get();
            if (!o) continue;
            if (item.at > now + 1e-9 && !o->destroying_) {
                destroyQueue_.push_back(std::move(item));
                continue;
            }
            if (WatchedObjectOf(o)) GameObject::NoteWatchedChange();
            any = true;
            if (auto* go = dynamic_cast<GameObject*>(o))
                DestroyNow(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
        destroyBatch_.clear();
        if (!any) break;
    }
}

namespace {
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectSubtree(child->gameObject(), out);
}
}  // namespace

void Engine::DestroyNow(GameObject* go) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    for (GameObject* g : subtree) g->destroying_ = true;
    for (GameObject* g : subtree)
        for (auto& c : g->components()) {
            if (c->hasRoutines_) routines_.StopAll(c.get());
            DeactivateComponent(c.get());
        }
    for (GameObject* g : subtree)
        for (auto& c : g->components())
            if (c->awoken_) c->OnDestroy();
    go->transform()->Detach();
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& s : systems_) s->OnObjectDeleted(g);
        g->scene()->Remove(g);  // the returned owner deletes it here
    }
}

void Engine::DestroyComponentNow(Component* c) {
    if (!c || dynamic_cast<Transform*>(c)) return;
    if (c->hasRoutines_) routines_.StopAll(c);
    DeactivateComponent(c);
    if (c->awoken_) c->OnDestroy();
    auto& list = c->gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Engine::MoveToScene(GameObject* go, Scene* scene) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    if (std::any_of(subtree.begin(), subtree.end(), [](const GameObject* g) { return g->watched(); }))
        GameObject::NoteWatchedChange();
    for (GameObject* g : subtree)
        if (g->scene() != scene) scene->Adopt(g->scene()->Remove(g));
}

void Engine::KeepAcrossLoads(GameObject* go) {
    GameObject* root = go->transform()->root()->gameObject();
    MoveToScene(root, persistent_.get());
}

void Engine::DestroyAllIn(Scene& scene) {
    while (!scene.objects().empty()) DestroyNow(scene.objects().back()->transform()->root()->gameObject());
}

void Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
    DestroyAllIn(*active_);
    active_ = std::move(scene);
    GameObject::NoteWatchedChange();
    // A battle starts a routine for every strike and every rest; with room for this many at once
    // (or for the most a scene has run), starting one mid-battle does not reach the heap.
    constexpr size_t kRoutinesWarmedAtLoad = 1024;
    routines_.Warm(kRoutinesWarmedAtLoad);
}

GameObject* CreateGameObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : &Engine::Current()->activeScene();
    return scene->CreateGameObject(std::move(name), parent);
}

namespace {
// Builds the template's tree in one build scope, places it, and only then runs its creation hooks.
template <class Place>
GameObject* BuildPlaced(const Template& t, Transform* parent, Place&& place) {
    Engine* e = Engine::Current();
    e->BeginBuild();
    GameObject* go = t.Build();
    if (go) {
        if (parent) go->transform()->SetParent(parent, false);
        place(go->transform());
    }
    e->EndBuild();
    return go;
}
}  // namespace

GameObject* Instantiate(const Template& t, Transform* parent) {
    return BuildPlaced(t, parent, [](Transform*) {});
}

GameObject* Instantiate(const Template& t, Vector3 position, float rotation, Transform* parent) {
    return BuildPlaced(t, parent, [&](Transform* transform) {
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    });
}

void Destroy(Object* object, float delay) {
    if (object) Engine::Current()->QueueDestroy(object, delay);
}

void DestroyImmediate(Object* object) {
    if (!object) return;
    Engine* e = Engine::Current();
    if (auto* go = dynamic_cast<GameObject*>(object))
        e->DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(object))
        e->DestroyComponentNow(c);
}

void DontDestroyOnLoad(GameObject* go) {
    if (go) Engine::Current()->KeepAcrossLoads(go);
}

GameObject* FindGameObjectByPath(std::string_view path) {
    Engine* e = Engine::Current();
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (Scene* s : {&e->activeScene(), &e->persistentScene()})
        for (GameObject* root : s->GetRootGameObjects()) {
            if (root->name != rootName || root->IsDestroying()) continue;
            if (rest.empty()) return root;
            if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
        }
    return nullptr;
}

}  // namespace engine
