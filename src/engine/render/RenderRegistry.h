#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Context.h"

namespace engine::render_detail {

// The enabled instances of one renderer kind, for the render hub and Camera::main(). Entries
// know their slot so that removal is O(1); the hub sorts by creation serial, so the order in
// here does not matter.
template <class T>
class Registry {
public:
    static void Add(T* item, size_t& slot) {
        if (slot != SIZE_MAX) return;
        slot = items().size();
        items().push_back(item);
    }
    static void Remove(T* item, size_t& slot) {
        auto& v = items();
        if (slot >= v.size() || v[slot] != item) {
            slot = SIZE_MAX;
            return;
        }
        v[slot] = v.back();
        v[slot]->registrySlot() = slot;
        v.pop_back();
        slot = SIZE_MAX;
    }
    static const std::vector<T*>& All() { return items(); }

private:
    struct Items {
        std::vector<T*> v;
    };
    static std::vector<T*>& items() { return Context::Current().Get<Items>().v; }
};

// Creation order shared by every world renderer kind (ties in sorting are broken by it).
uint64_t NextCreationSerial();

}  // namespace engine::render_detail
