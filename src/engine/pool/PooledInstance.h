#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {

class ObjectPool;
class Template;

// Marks an object made by an ObjectPool: the template it came from (by address) and whether it is
// back in the pool. Added by the pool; nothing else needs to touch it.
class PooledInstance final : public Component {
public:
    const Template* source = nullptr;
    Ref<ObjectPool> pool;
    bool inPool = false;
    size_t index = 0;  // in the pool's list of the template's instances

    // Switched off or gone, the instance may be the one the pool reuses next.
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
