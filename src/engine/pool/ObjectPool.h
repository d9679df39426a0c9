#pragma once
#include <unordered_map>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class GameObject;
class Template;

// Reuses game objects made from templates. Spawn returns an active instance at a world position
// and rotation, reusing an inactive one made from the same template when there is one (so its
// OnEnable runs again, which pooled objects use to reset themselves); Despawn deactivates it for
// reuse. Instances live under the pool's object, a root object "ObjectPool" of the active scene
// made when first needed: pooled objects of a scene go away with it, and the next scene gets a
// fresh pool. A scene may also hold its own ObjectPool component; the first one alive is used.
class ObjectPool final : public Component {
public:
    static GameObject* Spawn(const Template& source, Vector3 position, float rotation = 0.f);
    // Deactivates a spawned instance for reuse. Despawning an instance that is already back, or an
    // object that did not come from a pool, logs a warning (the latter is deactivated all the same).
    static void Despawn(GameObject* instance);

    // The pool in use; made in the active scene when there is none.
    static ObjectPool* Current();
    // Whether the object is a pooled instance that is out of the pool.
    static bool IsSpawned(const GameObject* instance);
    // The template a pooled instance was made from, or null.
    static const Template* TemplateOf(const GameObject* instance);

    // Instances of a template that are alive, and those of them ready for reuse.
    int InstanceCount(const Template& source) const;
    int InactiveCount(const Template& source) const;

    void Awake() override;

    // The pool's own object switched on again: the instances' flags are looked at anew.
    void OnEnable() override;

private:
    friend class PooledInstance;

    // The instances of one template, in the order Take looks at them for one to reuse (the first
    // that is switched off). Those before `skip` would be passed over as they stand (alive, and
    // switched on or being destroyed): Take starts there, so that a crowd of shots in flight is
    // not read at every spawn. An instance switched off or destroyed moves `skip` back to it.
    struct Instances {
        std::vector<Ref<GameObject>> list;
        size_t skip = 0;
    };

    GameObject* Take(const Template& source, Vector3 position, float rotation);
    GameObject* Make(const Template& source, Vector3 position, float rotation);
    // An instance at `index` of `source`'s list may be one to reuse now, or gone.
    void Reconsider(const Template* source, size_t index);

    std::unordered_map<const Template*, Instances> instances_;
};

}  // namespace engine
