#pragma once
#include <cstddef>

namespace engine {

// Where game objects, components and their life blocks live. Objects of one size share runs of
// memory, in the order they were made: a frame walks its components in creation order, one kind
// after another, so each walk reads memory front to back instead of jumping between objects
// that were allocated one enemy at a time. Freed places are reused by the next object of the same
// size. Large objects, and every object under AddressSanitizer (which must see each block to find
// a use after free), come from the global heap. Safe from any thread.
namespace object_heap {

// Under AddressSanitizer every object comes from the global heap.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kPassesToGlobalHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kPassesToGlobalHeap = true;
#else
inline constexpr bool kPassesToGlobalHeap = false;
#endif
#else
inline constexpr bool kPassesToGlobalHeap = false;
#endif

void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;

// Bytes held in runs (in use or free), bytes handed out now and places handed out so far; for
// benchmarks and tests. Objects this heap passes to the global heap are not counted.
struct Figures {
    std::size_t reserved = 0;
    std::size_t inUse = 0;
    std::size_t allocations = 0;
};
Figures Stats();

}  // namespace object_heap
}  // namespace engine
