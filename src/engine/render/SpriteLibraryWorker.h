#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/render/SpriteLibrary.h"

namespace engine {

// Makes the sprites a library has not made yet on a thread of its own, so that a window shows
// its first frame without waiting for every sprite of the game. The worker only draws; the frame
// thread adds what it finished to the library in Deliver. A sprite the frame asks for before the
// worker brought it is made on the frame thread as ever, and the worker's copy is dropped.
// On Linux the thread runs at a lower priority, so on one core it takes the frame's idle time.
class SpriteLibraryWorker {
public:
    // Takes the library's pending jobs (frame thread) and starts.
    explicit SpriteLibraryWorker(SpriteLibrary& library);
    // Stops after the sprite in hand; what is finished but not delivered is dropped.
    ~SpriteLibraryWorker();
    SpriteLibraryWorker(const SpriteLibraryWorker&) = delete;
    SpriteLibraryWorker& operator=(const SpriteLibraryWorker&) = delete;

    // Frame thread: adds the sprites finished since the last call; returns how many were added.
    size_t Deliver();
    // Every job finished and delivered.
    bool done() const { return delivered_ == jobs_.size(); }
    size_t jobCount() const { return jobs_.size(); }
    // Milliseconds from the worker's start to its last finished sprite.
    double busyMs() const { return busyMs_.load(); }

private:
    void Work();

    SpriteLibrary& library_;
    const std::vector<SpriteLibrary::Job> jobs_;
    size_t delivered_ = 0;  // frame thread only
    std::mutex mutex_;
    std::vector<std::pair<size_t, Sprite>> finished_;  // job index, sprite; under mutex_
    std::atomic<bool> stop_{false};
    std::atomic<double> busyMs_{0};
    std::thread thread_;  // last: starts once everything above exists
};

// Makes a few named sprites at once, side by side: what a window's first frame shows. `helpers`
// threads start drawing at once; Deliver (frame thread) draws along with them until none is left,
// then adds them to the library (a name made on the frame thread meanwhile keeps that copy).
// Names already made or never registered are left out.
class SpriteBatch {
public:
    SpriteBatch(SpriteLibrary& library, const std::vector<std::string>& names, unsigned helpers);
    // Waits for the sprites in hand; nothing is added.
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // Draws along, waits for every sprite and adds them; returns how many were added. Once.
    size_t Deliver();
    size_t jobCount() const { return jobs_.size(); }

private:
    void Work();
    void Join();

    SpriteLibrary& library_;
    std::vector<SpriteLibrary::Job> jobs_;
    std::vector<Sprite> made_;  // by job; each written by the one thread that took its job
    std::atomic<size_t> next_{0};
    std::vector<std::thread> threads_;  // last: start once everything above exists
};

}  // namespace engine
