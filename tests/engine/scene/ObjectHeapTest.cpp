#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectHeap.h"

using namespace engine;

namespace {

constexpr bool kPassThrough = object_heap::kPassesToGlobalHeap;

// Two kinds of component made one after the other, of sizes no game object or transform shares.
struct Narrow final : Component {
    char payload[140] = {};
};
struct Wide final : Component {
    char payload[200] = {};
};

std::uintptr_t Address(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

}  // namespace

// A crowd made one object at a time lies kind by kind: each kind's objects side by side in the
// order they were made, every object of a cache line or more starting on a line, whatever else
// was made between them.
TEST(ObjectHeap, ObjectsOfAKindLieSideBySideInTheOrderTheyWereMade) {
    if (kPassThrough) GTEST_SKIP() << "under AddressSanitizer objects come from the global heap";
    Engine engine;
    std::vector<Narrow*> small;
    std::vector<Wide*> wide;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = CreateGameObject("enemy");
        small.push_back(go->AddComponent<Narrow>());
        wide.push_back(go->AddComponent<Wide>());
    }
    auto strideRuns = [](const auto& list, std::size_t place) {
        // Runs of memory hold a few hundred places each: count the steps that are not one place on.
        int jumps = 0;
        for (std::size_t i = 1; i < list.size(); ++i)
            if (Address(list[i]) != Address(list[i - 1]) + place) ++jumps;
        return jumps;
    };
    const std::size_t smallPlace = (sizeof(Narrow) + 63) / 64 * 64;
    const std::size_t widePlace = (sizeof(Wide) + 63) / 64 * 64;
    EXPECT_LE(strideRuns(small, smallPlace), 3);
    EXPECT_LE(strideRuns(wide, widePlace), 3);
    for (const auto* c : small) EXPECT_EQ(Address(c) % 64, 0u);
    for (const auto* c : wide) EXPECT_EQ(Address(c) % 64, 0u);
}

// A kind aligned beyond what the heap's places promise gets its alignment (from the global heap).
TEST(ObjectHeap, AKindAlignedBeyondACacheLineKeepsItsAlignment) {
    struct alignas(256) Aligned final : Component {
        float value = 0.f;
    };
    Engine engine;
    GameObject* go = CreateGameObject("aligned");
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Address(go->AddComponent<Aligned>()) % 256, 0u);
}

// A freed place goes to the next object of its size; the figures follow what is in use.
TEST(ObjectHeap, FreedPlacesAreReusedAndCounted) {
    if (kPassThrough) GTEST_SKIP() << "under AddressSanitizer objects come from the global heap";
    const auto before = object_heap::Stats();
    void* a = object_heap::Allocate(100);
    void* b = object_heap::Allocate(100);
    EXPECT_NE(a, b);
    EXPECT_EQ(object_heap::Stats().inUse - before.inUse, 256u);  // two places of two lines
    EXPECT_EQ(object_heap::Stats().allocations - before.allocations, 2u);
    object_heap::Free(a, 100);
    void* c = object_heap::Allocate(128);  // the same size class
    EXPECT_EQ(c, a);
    void* small = object_heap::Allocate(16);
    EXPECT_EQ(Address(small) % 16, 0u);
    object_heap::Free(small, 16);
    object_heap::Free(b, 100);
    object_heap::Free(c, 128);
    EXPECT_EQ(object_heap::Stats().inUse, before.inUse);
    // Beyond the largest class the global heap serves, and nothing is counted here.
    void* large = object_heap::Allocate(5000);
    EXPECT_EQ(object_heap::Stats().allocations - before.allocations, 4u);
    object_heap::Free(large, 5000);
    object_heap::Free(nullptr, 64);
}

// Objects are made and destroyed on the frame thread, but nothing stops another thread from
// making one; the heap keeps every place to one owner (run under the tsan preset).
TEST(ObjectHeap, ThreadsAllocatingAtOnceNeverShareAPlace) {
    constexpr int kThreads = 4, kEach = 2000;
    std::vector<std::vector<void*>> got(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&got, t] {
            for (int i = 0; i < kEach; ++i) {
                void* p = object_heap::Allocate(48 + static_cast<std::size_t>(i % 3) * 64);
                *static_cast<int*>(p) = t;
                got[static_cast<std::size_t>(t)].push_back(p);
                if (i % 4 == 3) {  // give some back while others take
                    void* back = got[static_cast<std::size_t>(t)][static_cast<std::size_t>(i - 1)];
                    object_heap::Free(back, 48 + static_cast<std::size_t>((i - 1) % 3) * 64);
                    got[static_cast<std::size_t>(t)][static_cast<std::size_t>(i - 1)] = nullptr;
                }
            }
        });
    for (auto& th : threads) th.join();
    std::vector<void*> all;
    for (int t = 0; t < kThreads; ++t)
        for (void* p : got[static_cast<std::size_t>(t)])
            if (p) {
                EXPECT_EQ(*static_cast<int*>(p), t);
                all.push_back(p);
            }
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    for (int t = 0; t < kThreads; ++t) {
        int i = 0;
        for (void* p : got[static_cast<std::size_t>(t)]) {
            if (p) object_heap::Free(p, 48 + static_cast<std::size_t>(i % 3) * 64);
            ++i;
        }
    }
}
