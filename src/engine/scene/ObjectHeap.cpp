#include "engine/scene/ObjectHeap.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace engine::object_heap {

namespace {

// Places up to 64 bytes grow in steps of 16 (life blocks and small objects); larger ones in whole
// cache lines, so that every object of a line or more starts on a line: a component's first line
// (its hooks' flags and links) and the fields behind it then take as few lines as they can.
constexpr std::size_t kLine = 64;
constexpr std::size_t kSmallGrain = 16;
constexpr std::size_t kLargest = 1024;  // larger objects come from the global heap
constexpr std::size_t kSmallClasses = kLine / kSmallGrain;
constexpr std::size_t kClasses = kSmallClasses + (kLargest - kLine) / kLine;
constexpr std::size_t kRunBytes = 64 * 1024;  // one run of memory, cut into places of one size
// Runs are cut from arenas the kernel is asked to back with huge pages: a battle's crowd spans
// more 4 KB pages than the processor keeps translations for, and a frame that walks it would
// otherwise look up a page table at every few objects.
constexpr std::size_t kArenaBytes = 2 * 1024 * 1024;

struct FreePlace {
    FreePlace* next;
};

struct SizeClass {
    FreePlace* free = nullptr;
    std::byte* next = nullptr;  // the untouched rest of the newest run
    std::byte* end = nullptr;
};

struct Heap {
    std::mutex mutex;
    std::array<SizeClass, kClasses> classes{};
    std::byte* arenaNext = nullptr;  // the untouched rest of the newest arena
    std::byte* arenaEnd = nullptr;
    Figures figures;
};

// A new arena aligned to its size (so that it can be one huge page), or null when the system
// gives none.
std::byte* NewArena() {
#ifdef __linux__
    // Twice the size, to cut an aligned arena out of it.
    void* mapped = mmap(nullptr, 2 * kArenaBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* start = static_cast<std::byte*>(mapped);
    const std::uintptr_t misalign = reinterpret_cast<std::uintptr_t>(start) % kArenaBytes;
    std::byte* arena = misalign ? start + (kArenaBytes - misalign) : start;
    if (arena != start) munmap(start, static_cast<std::size_t>(arena - start));
    if (std::byte* tail = arena + kArenaBytes; tail != start + 2 * kArenaBytes)
        munmap(tail, static_cast<std::size_t>(start + 2 * kArenaBytes - tail));
    madvise(arena, kArenaBytes, MADV_HUGEPAGE);  // a hint: without huge pages it still works
    return arena;
#else
    return nullptr;
#endif
}

std::byte* NewRun(Heap& heap) {
    if (heap.arenaEnd - heap.arenaNext < static_cast<std::ptrdiff_t>(kRunBytes)) {
        std::byte* arena = NewArena();
        if (!arena) return static_cast<std::byte*>(::operator new(kRunBytes, std::align_val_t{kLine}));
        heap.arenaNext = arena;
        heap.arenaEnd = arena + kArenaBytes;
    }
    std::byte* run = heap.arenaNext;
    heap.arenaNext += kRunBytes;
    return run;
}

// Never destroyed: objects in static storage may be freed after every other static is gone.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

std::size_t ClassOf(std::size_t size) {
    if (size <= kLine) return size == 0 ? 0 : (size - 1) / kSmallGrain;
    return kSmallClasses + (size - 1) / kLine - 1;
}

std::size_t PlaceBytes(std::size_t index) {
    return index < kSmallClasses ? (index + 1) * kSmallGrain : (index - kSmallClasses + 2) * kLine;
}

}  // namespace

void* Allocate(std::size_t size) {
    if (kPassesToGlobalHeap || size > kLargest) return ::operator new(size);
    Heap& heap = TheHeap();
    const std::size_t index = ClassOf(size);
    const std::size_t placeBytes = PlaceBytes(index);
    std::lock_guard lock(heap.mutex);
    SizeClass& c = heap.classes[index];
    heap.figures.inUse += placeBytes;
    ++heap.figures.allocations;
    if (FreePlace* place = c.free) {
        c.free = place->next;
        return place;
    }
    if (static_cast<std::size_t>(c.end - c.next) < placeBytes) {
        std::byte* run = NewRun(heap);
        heap.figures.reserved += kRunBytes;
        c.next = run;
        c.end = run + kRunBytes - kRunBytes % placeBytes;
    }
    void* p = c.next;
    c.next += placeBytes;
    return p;
}

void Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (kPassesToGlobalHeap || size > kLargest) {
        ::operator delete(p, size);
        return;
    }
    Heap& heap = TheHeap();
    const std::size_t index = ClassOf(size);
    std::lock_guard lock(heap.mutex);
    SizeClass& c = heap.classes[index];
    auto* place = static_cast<FreePlace*>(p);
    place->next = c.free;
    c.free = place;
    heap.figures.inUse -= PlaceBytes(index);
}

Figures Stats() {
    Heap& heap = TheHeap();
    std::lock_guard lock(heap.mutex);
    return heap.figures;
}

}  // namespace engine::object_heap
