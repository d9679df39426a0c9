/*
 * Hands out instances of templates and takes them back for reuse, with one current pool per
 * Context, made on demand. Spawn goes through Current to Take, which reuses a switched-off
 * instance from that template's list or has Make build and mark a new one. Despawn switches an
 * instance off but leaves its list entry in place. Each list has a `skip` index where the search
 * starts; the disable and destroy hooks of PooledInstance lower it through Reconsider, so a freed
 * place is found again without scanning the whole list.
 */
#include "engine/pool/ObjectPool.h"

#include <algorithm>

#include "engine/core/Context.h"
#include "engine/core/Engine.h"
#include "engine/log/Debug.h"
#include "engine/pool/PooledInstance.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"

namespace engine {

namespace {
struct CurrentPool {
    Ref<ObjectPool> pool;  // reads as null once the pool's object is gone (with its scene, say)
};
Ref<ObjectPool>& Pool() { return Context::Current().Get<CurrentPool>().pool; }
}  // namespace

ObjectPool* ObjectPool::Current() {
    ObjectPool* pool = Pool().get();
    if (pool && !pool->IsDestroying() && !pool->gameObject()->IsDestroying()) return pool;
    GameObject* holder = CreateGameObject("ObjectPool");
    pool = holder->AddComponent<ObjectPool>();
    // Needed even when Awake has run: Awake keeps a pool that is not itself being destroyed,
    // though its object may be.
    Pool() = pool;  // its Awake may wait for a build in progress
    return pool;
}

void ObjectPool::Awake() {
    ObjectPool* current = Pool().get();
    // The first pool to wake stays current; a later one takes over only if that one is gone or
    // going.
    if (!current || current->IsDestroying()) Pool() = this;
}

GameObject* ObjectPool::Spawn(const Template& source, Vector3 position, float rotation) {
    if (!source) {
        Debug::LogError("[ObjectPool] Spawn: the template is empty; nothing is spawned");
        return nullptr;
    }
    return Current()->Take(source, position, rotation);
}

void PooledInstance::OnDisable() {
    if (ObjectPool* p = pool.get()) p->Reconsider(source, index);
}

void PooledInstance::OnDestroy() {
    // Lowers `skip` to the dead entry, so a later Take comes past it and can drop it from the
    // list.
    if (ObjectPool* p = pool.get()) p->Reconsider(source, index);
}

void ObjectPool::OnEnable() {
    // While this object was off, an instance under it could be switched off unseen.
    for (auto& [source, instances] : instances_) instances.skip = 0;
}

// Only ever lowers the start: with `skip` at 3, freeing index 1 makes it 1, and freeing index 5
// leaves it at 3.
void ObjectPool::Reconsider(const Template* source, size_t index) {
    auto it = instances_.find(source);
    if (it != instances_.end()) it->second.skip = std::min(it->second.skip, index);
}

GameObject* ObjectPool::Take(const Template& source, Vector3 position, float rotation) {
    // Keyed by the template's address, so two equal templates at different addresses have separate
    // lists.
    Instances& instances = instances_[&source];
    auto& list = instances.list;
    for (size_t i = instances.skip; i < list.size();) {
        GameObject* go = list[i].get();
        if (!go) {  // destroyed by someone else
            // Fills the gap with the last entry, whose mark must learn its new index. With four
            // entries and index 1 dead, entry 3 moves to 1. `i` stays put, so the moved entry is
            // examined next.
            list[i] = std::move(list.back());
            list.pop_back();
            if (i < list.size() && list[i])
                if (auto* moved = list[i]->GetComponent<PooledInstance>()) moved->index = i;
            continue;
        }
        // Tests the active flag, not `inPool`, so an instance switched off without Despawn is
        // reused too.
        if (!go->activeSelf() && !go->IsDestroying()) {
            // Set before SetActive, so if the instance is switched off again while being enabled,
            // Reconsider can still lower it.
            instances.skip = i + 1;
            if (auto* mark = go->GetComponent<PooledInstance>()) mark->inPool = false;
            Transform* t = go->transform();
            if (t->parent() != transform()) t->SetParent(transform(), false);
            // Placed before it is enabled, so its OnEnable sees where it is.
            t->SetPosition(position);
            t->SetRotation(rotation);
            go->SetActive(true);
            return go;
        }
        ++i;
    }
    instances.skip = list.size();
    GameObject* go = Make(source, position, rotation);
    if (go) {
        // The size is read after Make, because hooks run there may spawn from the same template
        // and lengthen the list.
        if (auto* mark = go->GetComponent<PooledInstance>()) mark->index = list.size();
        list.emplace_back(go);
    }
    return go;
}

GameObject* ObjectPool::Make(const Template& source, Vector3 position, float rotation) {
    Engine* e = Engine::Current();
    // One build, so the instance is marked before any of its hooks run.
    e->BeginBuild();
    GameObject* go = Instantiate(source, position, rotation, transform());
    if (go) {
        auto* mark = go->AddComponent<PooledInstance>();
        mark->source = &source;
        mark->pool = this;
        go->SetActive(true);
    }
    // Runs on failure as well, so each BeginBuild has its EndBuild.
    e->EndBuild();
    if (!go) Debug::LogError("[ObjectPool] Spawn: template '{}' built no object", source.name());
    return go;
}

void ObjectPool::Despawn(GameObject* instance) {
    if (!instance || instance->IsDestroying()) return;
    auto* mark = instance->GetComponent<PooledInstance>();
    if (!mark) {
        Debug::LogWarning("[ObjectPool] Despawn: '{}' was not spawned from a pool; it is only deactivated", instance->name);
        instance->SetActive(false);
        return;
    }
    if (mark->inPool) {
        Debug::LogWarning("[ObjectPool] Despawn: '{}' is already back in the pool", instance->name);
        return;
    }
    // Marked before the switch-off, so a hook that despawns the same instance again only gets the
    // warning below.
    mark->inPool = true;
    instance->SetActive(false);
    ObjectPool* pool = mark->pool.get();
    if (!pool || pool->IsDestroying()) {
        Debug::LogWarning("[ObjectPool] Despawn: the pool of '{}' is gone; it is only deactivated", instance->name);
        return;
    }
    if (instance->transform()->parent() != pool->transform()) instance->transform()->SetParent(pool->transform(), false);
}

bool ObjectPool::IsSpawned(const GameObject* instance) {
    if (!instance) return false;
    const auto* mark = instance->GetComponent<PooledInstance>();
    // An instance switched off by hand does not count as spawned, although its `inPool` is still
    // false.
    return mark && !mark->inPool && instance->activeSelf();
}

const Template* ObjectPool::TemplateOf(const GameObject* instance) {
    const auto* mark = instance ? instance->GetComponent<PooledInstance>() : nullptr;
    return mark ? mark->source : nullptr;
}

int ObjectPool::InstanceCount(const Template& source) const {
    auto it = instances_.find(&source);
    if (it == instances_.end()) return 0;
    // Dead entries stay listed until a Take comes past them, so they are filtered out here.
    return static_cast<int>(std::count_if(it->second.list.begin(), it->second.list.end(),
                                          [](const Ref<GameObject>& r) { return r && !r->IsDestroying(); }));
}

int ObjectPool::InactiveCount(const Template& source) const {
    auto it = instances_.find(&source);
    if (it == instances_.end()) return 0;
    return static_cast<int>(std::count_if(it->second.list.begin(), it->second.list.end(), [](const Ref<GameObject>& r) {
        return r && !r->IsDestroying() && !r->activeSelf();
    }));
}

}  // namespace engine
