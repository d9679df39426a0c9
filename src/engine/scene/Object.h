#pragma once
#include <cstdint>
#include <new>
#include <string>

#include "engine/scene/ObjectHeap.h"

namespace engine {

class Object;

// Shared between an object and every Ref to it; outlives the object while refs remain, so a
// Ref can tell that its object is gone. Single-threaded by design: refs never cross threads.
struct LifeBlock {
    Object* object = nullptr;
    uint32_t refs = 0;

    static void* operator new(std::size_t size) { return object_heap::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { object_heap::Free(p, size); }
};

// Drops one reference; frees the block when it was the last and its object is gone. Out of line:
// inlined, the compiler cannot see that two refs share one count and warns of a use after free.
void ReleaseLife(LifeBlock* life);

// Base of everything that can be destroyed: game objects and components.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }

    // True from the call of Destroy until the object is gone at the end of the frame.
    bool IsDestroying() const { return destroying_; }

    LifeBlock* Life() const;

    // Objects of a kind lie side by side in memory (see ObjectHeap.h). The size a delete is given
    // is the whole object's: destructors are virtual. A kind aligned beyond what the places promise
    // lives on the global heap.
    static void* operator new(std::size_t size) { return object_heap::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { object_heap::Free(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

protected:
    friend class Engine;
    friend class GameObject;
    bool destroying_ = false;

private:
    mutable LifeBlock* life_ = nullptr;
    int instanceId_;
};

}  // namespace engine
