#pragma once
// Counts the heap allocations of a benchmark program. Include it in the program's one source file
// (every bench/<name>.cpp is a program of its own): it replaces the global operator new and delete.
//
// The replacements are one family: every form of new (plain, array, nothrow, over-aligned) takes
// its memory from malloc or aligned_alloc and every form of delete gives it back with free, so
// any delete matches any new. They are kept out of line, so the compiler never pairs a new it
// sees inlined with a delete it does not (GCC's -Wmismatched-new-delete).
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/scene/ObjectHeap.h"

namespace bench {

inline std::size_t g_allocations = 0;

// Allocations so far in this program: the global heap's and the places the heap of game objects
// and components handed out.
inline std::size_t Allocations() { return g_allocations + engine::object_heap::Stats().allocations; }

// The allocations since `before`, reported per iteration.
inline benchmark::Counter AllocationsPerIteration(std::size_t before) {
    return benchmark::Counter(static_cast<double>(Allocations() - before), benchmark::Counter::kAvgIterations);
}

[[gnu::noinline]] inline void* Allocate(std::size_t size, std::size_t alignment) noexcept {
    ++g_allocations;
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

[[gnu::noinline]] inline void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    if (void* p = Allocate(size, alignment)) return p;
    throw std::bad_alloc();
}

}  // namespace bench

// Replacement functions may not be inline; this header belongs in one source file.
[[gnu::noinline]] void* operator new(std::size_t size) { return bench::AllocateOrThrow(size, 0); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return bench::AllocateOrThrow(size, 0); }
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t al) {
    return bench::AllocateOrThrow(size, static_cast<std::size_t>(al));
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t al) {
    return bench::AllocateOrThrow(size, static_cast<std::size_t>(al));
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return bench::Allocate(size, 0);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return bench::Allocate(size, 0);
}
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return bench::Allocate(size, static_cast<std::size_t>(al));
}
[[gnu::noinline]] void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return bench::Allocate(size, static_cast<std::size_t>(al));
}

[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
