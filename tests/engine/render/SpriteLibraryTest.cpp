#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/log/LogCapture.h"
#include "engine/render/DefaultSprites.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteLibraryWorker.h"

using namespace engine;

namespace {

Image::Pixel PixelAt(const Sprite& s, float u, float v) {
    // u, v normalised from the top-left.
    return s.image.At(static_cast<int>(u * (s.image.width - 1)), static_cast<int>(v * (s.image.height - 1)));
}

}  // namespace

TEST(SpriteLibrary, UnknownNameWarnsOnceAndGivesTheMagentaPlaceholder) {
    SpriteLibrary lib;
    LogCapture log;
    const Sprite& a = lib.Get("turret_bsae");
    const Sprite& b = lib.Get("turret_bsae");
    lib.Get("another_typo");
    EXPECT_TRUE(a.placeholder);
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.name, SpriteLibrary::kPlaceholderName);
    EXPECT_EQ(PixelAt(a, 0.9f, 0.1f), (Image::Pixel{255, 0, 255, 255}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"turret_bsae\""));
    EXPECT_EQ(lib.Find("turret_bsae"), nullptr);  // asking without drawing stays quiet
    // The draw list names the placeholder itself; a backend looking that up is not warned.
    EXPECT_EQ(&lib.Get(SpriteLibrary::kPlaceholderName), &a);
    EXPECT_EQ(log.Count(), 2u);
}

TEST(SpriteLibrary, StartsEmptyAndMakesASpriteOnFirstUse) {
    SpriteLibrary lib;
    EXPECT_EQ(lib.Names(), std::vector<std::string>{kDefaultParticleSprite});
    int generated = 0;
    lib.Register("icon_star", [&generated] {
        ++generated;
        Sprite s;
        s.image = Image(4, 4);
        return s;
    });
    EXPECT_EQ(lib.builtCount(), 0u);
    const uint64_t v0 = lib.version();
    lib.Get("icon_star");
    lib.Get("icon_star");
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(lib.builtCount(), 1u);
    EXPECT_GT(lib.version(), v0);
    EXPECT_EQ(lib.Get("icon_star").name, "icon_star");  // named by its registration

    Sprite custom;
    custom.name = "icon_star";
    custom.image = Image(2, 2);
    lib.Add(custom);
    EXPECT_EQ(lib.Get("icon_star").image.width, 2);
}

TEST(Painter, EdgesAreAntiAliasedAndOutlinesSitOutsideTheShape) {
    art::Canvas c(40, 20);
    // A disc of radius 7.5 at (10, 10), and one of radius 8 with a 3 pixel outline at (30, 10).
    c.Fill(art::Circle({10, 10}, 7.5f), Color::White());
    c.FillOutlined(art::Circle({30, 10}, 8), art::Paint::Solid(Color::White()), 3, Color::Black());
    const Image img = c.ToImage();
    EXPECT_EQ(img.At(10, 10).a, 255);
    EXPECT_EQ(img.At(10, 0).a, 0);
    // The centre of pixel (17, 10), at (17.5, 10.5), lies on the rim: about half covered.
    const uint8_t edge = img.At(17, 10).a;
    EXPECT_GT(edge, 40);
    EXPECT_LT(edge, 215);
    EXPECT_EQ(img.At(30, 10), (Image::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(img.At(39, 10), (Image::Pixel{0, 0, 0, 255}));  // 9.5 from the centre: in the outline
}

TEST(Painter, GradientsRunBetweenTheirEnds) {
    art::Canvas c(101, 1);
    c.Fill(art::Box({0, 0, 101, 1}), art::Paint::Linear({0.5f, 0}, Color::Black(), {100.5f, 0}, Color::White()));
    const Image img = c.ToImage();
    EXPECT_EQ(img.At(0, 0).r, 0);
    EXPECT_NEAR(img.At(50, 0).r, 128, 1);
    EXPECT_EQ(img.At(100, 0).r, 255);

    art::Canvas r(21, 21);
    r.Fill(art::Box({0, 0, 21, 21}), art::Paint::Radial({10.5f, 10.5f}, 10, Color::Red(), Color::Blue()));
    const Image rimg = r.ToImage();
    EXPECT_EQ(rimg.At(10, 10), (Image::Pixel{255, 0, 0, 255}));
    EXPECT_EQ(rimg.At(0, 10), (Image::Pixel{0, 0, 255, 255}));
}

namespace {

// A library of `count` small sprites "s00", "s01", ..., each generator counting its runs and
// recording the thread it ran on.
struct CountingLibrary {
    explicit CountingLibrary(int count) {
        for (int i = 0; i < count; ++i) {
            const std::string name = (i < 10 ? "s0" : "s") + std::to_string(i);
            lib.Register(name, [this, i] {
                ++runs;
                {
                    std::lock_guard lock(mutex);
                    threads.push_back(std::this_thread::get_id());
                }
                if (slow) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                Sprite s;
                s.image = Image(2 + i, 2);
                return s;
            });
        }
    }
    SpriteLibrary lib;
    std::atomic<int> runs{0};
    std::atomic<bool> slow{false};
    std::mutex mutex;
    std::vector<std::thread::id> threads;
};

// Polls `done` (which may have effects) until it holds, for at most five seconds.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 2500; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

}  // namespace

TEST(SpriteLibraryWorker, DrawsOnItsThreadAndTheFrameThreadAddsWhatItFinished) {
    CountingLibrary c(12);
    c.lib.Get("s03");  // made already: no job for it
    const size_t builtBefore = c.lib.builtCount();
    {
        SpriteLibraryWorker worker(c.lib);
        EXPECT_EQ(worker.jobCount(), 12u);  // eleven of ours and the default particle
        ASSERT_TRUE(WaitFor([&] { return c.runs == 12; }));
        EXPECT_EQ(c.lib.builtCount(), builtBefore) << "the worker never touches the library";
        EXPECT_FALSE(worker.done());
        size_t added = 0;
        ASSERT_TRUE(WaitFor([&] {
            added += worker.Deliver();
            return worker.done();
        }));
        EXPECT_EQ(added, 12u);
    }
    EXPECT_EQ(c.lib.builtCount(), builtBefore + 12);
    EXPECT_EQ(c.lib.Get("s07").image.width, 9);
    EXPECT_EQ(c.lib.Get("s07").name, "s07");
    EXPECT_EQ(c.runs, 12) << "nothing is made twice";
    for (size_t i = 1; i < c.threads.size(); ++i) EXPECT_NE(c.threads[i], c.threads[0]) << "s03 ran on the frame thread";
    EXPECT_TRUE(c.lib.PendingJobs().empty());
}

TEST(SpriteLibraryWorker, WhatTheFrameMadeOrReplacedMeanwhileWins) {
    SpriteLibrary lib;
    auto sized = [](int w) {
        return [w] {
            Sprite s;
            s.image = Image(w, 1);
            return s;
        };
    };
    lib.Register("asked", sized(1));
    lib.Register("replaced", sized(1));
    lib.Register("added", sized(1));
    lib.Register("kept", sized(1));
    const std::vector<SpriteLibrary::Job> jobs = lib.PendingJobs();
    ASSERT_EQ(jobs.size(), 5u);  // with the default particle, by name
    EXPECT_EQ(jobs[0].name, "added");

    const Sprite* asked = &lib.Get("asked");  // the frame needed it before the worker brought it
    lib.Register("replaced", sized(7));
    Sprite own;
    own.name = "added";
    own.image = Image(5, 1);
    lib.Add(own);
    for (const SpriteLibrary::Job& job : jobs) {
        Sprite made = job.generator();
        made.image.height = 3;  // tells the worker's copy apart
        const bool expected = job.name == "kept" || job.name == kDefaultParticleSprite;
        EXPECT_EQ(lib.AddMade(job, std::move(made)), expected) << job.name;
    }
    EXPECT_EQ(&lib.Get("asked"), asked);
    EXPECT_EQ(lib.Get("replaced").image.width, 7);
    EXPECT_EQ(lib.Get("added").image.width, 5);
    EXPECT_EQ(lib.Get("kept").image.height, 3);
}

TEST(SpriteLibraryWorker, StopsSoonWhenDestroyedAndLeavesTheRestToBeMadeOnDemand) {
    CountingLibrary c(100);
    c.slow = true;
    {
        SpriteLibraryWorker worker(c.lib);
        ASSERT_TRUE(WaitFor([&] { return worker.Deliver() > 0; }));
    }
    const int ran = c.runs;
    EXPECT_LT(ran, 20) << "the worker went on after it was told to stop";
    EXPECT_EQ(c.lib.Get("s99").image.width, 101);
    EXPECT_EQ(c.runs, ran + 1);
}

// The first frame's sprites, side by side: only the names asked for that are still to be made,
// each made once, some on the helpers and some on the caller, and all in the library after
// Deliver; one made on the frame thread before keeps its copy.
TEST(SpriteBatch, MakesTheNamesAskedForOnceEachAcrossItsThreadsAndTheCaller) {
    CountingLibrary c(12);
    c.slow = true;  // every thread gets some
    c.lib.Get("s02");
    const size_t builtBefore = c.lib.builtCount();
    const int ranBefore = c.runs;
    std::vector<std::string> names = {"s01", "s02", "s03", "s04", "s05", "s06", "s07", "s08", "unknown", "s05"};
    size_t added = 0;
    {
        SpriteBatch batch(c.lib, names, 3);
        EXPECT_EQ(batch.jobCount(), 7u) << "s02 is made, 'unknown' never registered, s05 asked twice";
        added = batch.Deliver();
    }
    EXPECT_EQ(added, 7u);
    EXPECT_EQ(c.runs - ranBefore, 7);
    EXPECT_EQ(c.lib.builtCount(), builtBefore + 7) << "only what was asked for";
    EXPECT_EQ(c.lib.Get("s08").image.width, 10);
    std::vector<std::thread::id> ran(c.threads.begin() + 1, c.threads.end());
    std::sort(ran.begin(), ran.end());
    EXPECT_GT(std::unique(ran.begin(), ran.end()) - ran.begin(), 1) << "drawn on more than one thread";

    // Destroyed without a delivery: nothing is added and nothing is left running.
    const size_t builtNow = c.lib.builtCount();
    {
        SpriteBatch batch(c.lib, {"s09", "s10", "s11"}, 2);
    }
    EXPECT_EQ(c.lib.builtCount(), builtNow);
}

// Art of which one is shown at a time (a world's backdrop) is made when asked for, never by a
// worker drawing ahead; a first frame that shows it still draws it side by side with the rest.
TEST(SpriteLibrary, OnDemandSpritesAreNotDrawnAhead) {
    SpriteLibrary lib;
    auto square = [](int side) {
        return [side] {
            Sprite s;
            s.image = Image(side, side);
            return s;
        };
    };
    lib.Register("icon", square(2));
    lib.RegisterOnDemand("world_1", square(4));
    lib.RegisterOnDemand("world_2", square(4));
    std::vector<std::string> ahead;
    for (const SpriteLibrary::Job& job : lib.PendingJobs()) ahead.push_back(job.name);
    EXPECT_EQ(ahead, (std::vector<std::string>{"icon", kDefaultParticleSprite}));
    std::vector<std::string> shown;
    for (const SpriteLibrary::Job& job : lib.JobsFor({"world_2", "icon", "unknown", "world_2"})) shown.push_back(job.name);
    EXPECT_EQ(shown, (std::vector<std::string>{"icon", "world_2"}));
    EXPECT_EQ(lib.Made("world_1"), nullptr);
    EXPECT_EQ(lib.Get("world_1").image.width, 4);
    EXPECT_NE(lib.Made("world_1"), nullptr);
}

// With a budget, a library shown forty worlds one after another holds about the budget's worth,
// not forty backdrops: after each frame (Trim) the sprites asked for least recently go, never
// one asked for in the frame nor one added whole, and a dropped one is made again when asked for.
TEST(SpriteLibrary, ABudgetKeepsTheMadeImagesBoundedWhateverTheNumberOfWorlds) {
    SpriteLibrary lib;
    constexpr int kWorlds = 40;
    constexpr size_t kBackdrop = 64 * 64 * 4;
    std::vector<int> made(kWorlds, 0);
    for (int w = 0; w < kWorlds; ++w)
        lib.RegisterOnDemand("world_" + std::to_string(w), [&made, w] {
            ++made[static_cast<size_t>(w)];
            Sprite s;
            s.image = Image(64, 64);
            s.image.Set(0, 0, {uint8_t(w), 0, 0, 255});
            return s;
        });
    Sprite added;
    added.name = "added";
    added.image = Image(64, 64);
    lib.Add(added);
    lib.budgetBytes = 3 * kBackdrop;

    for (int w = 0; w < kWorlds; ++w) {
        const std::string name = "world_" + std::to_string(w);
        for (int frame = 0; frame < 3; ++frame) {
            EXPECT_EQ(lib.Get(name).image.At(0, 0).r, w);
            const uint64_t version = lib.version();
            const size_t dropped = lib.Trim();
            EXPECT_EQ(dropped > 0, lib.version() != version) << "a drop is a change backends see";
            ASSERT_NE(lib.Made(name), nullptr) << "asked for in the frame: kept";
            ASSERT_NE(lib.Made("added"), nullptr) << "no generator to make it again: kept";
            EXPECT_LE(lib.madeBytes(), 3 * kBackdrop) << name;
        }
    }
    EXPECT_EQ(lib.Made("world_0"), nullptr) << "shown first, dropped since";
    EXPECT_EQ(std::count(made.begin(), made.end(), 1), kWorlds) << "each made once while shown";
    EXPECT_EQ(lib.Get("world_0").image.At(0, 0).r, 0) << "made again when shown again";
    EXPECT_EQ(made[0], 2);

    lib.budgetBytes = SIZE_MAX;
    for (int w = 0; w < kWorlds; ++w) lib.Get("world_" + std::to_string(w));
    EXPECT_EQ(lib.Trim(), 0u) << "unbounded by default: a headless run keeps what it made";
    EXPECT_EQ(lib.madeBytes(), (kWorlds + 1) * kBackdrop);
}
