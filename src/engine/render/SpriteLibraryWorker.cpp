#include "engine/render/SpriteLibraryWorker.h"

#include <algorithm>
#include <chrono>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {

SpriteLibraryWorker::SpriteLibraryWorker(SpriteLibrary& library)
    : library_(library), jobs_(library.PendingJobs()), thread_([this] { Work(); }) {}

SpriteLibraryWorker::~SpriteLibraryWorker() {
    stop_ = true;
    thread_.join();
}

void SpriteLibraryWorker::Work() {
#if defined(__linux__)
    // A thread's nice value is its own on Linux: the frame thread keeps its share of a busy core.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
    const auto start = std::chrono::steady_clock::now();
    for (size_t i = 0; i < jobs_.size() && !stop_; ++i) {
        Sprite sprite = jobs_[i].generator();
        // Before the hand-over, so a caller that has seen the last sprite sees the whole time.
        busyMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        std::lock_guard lock(mutex_);
        finished_.emplace_back(i, std::move(sprite));
    }
}

size_t SpriteLibraryWorker::Deliver() {
    std::vector<std::pair<size_t, Sprite>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(finished_);
    }
    size_t added = 0;
    for (auto& [index, sprite] : batch) added += library_.AddMade(jobs_[index], std::move(sprite));
    delivered_ += batch.size();
    return added;
}

SpriteBatch::SpriteBatch(SpriteLibrary& library, const std::vector<std::string>& names, unsigned helpers)
    : library_(library), jobs_(library.JobsFor(names)) {
    made_.resize(jobs_.size());
    // The caller draws too, from Deliver on.
    const size_t count = std::min<size_t>(jobs_.size() > 1 ? jobs_.size() - 1 : 0, helpers);
    for (size_t i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

SpriteBatch::~SpriteBatch() {
    next_ = jobs_.size();  // the threads stop after the sprite in hand
    Join();
}

void SpriteBatch::Work() {
    for (size_t i = next_++; i < jobs_.size(); i = next_++) made_[i] = jobs_[i].generator();
}

void SpriteBatch::Join() {
    for (std::thread& t : threads_) t.join();
    threads_.clear();
}

size_t SpriteBatch::Deliver() {
    Work();
    Join();
    size_t added = 0;
    for (size_t i = 0; i < jobs_.size(); ++i) added += library_.AddMade(jobs_[i], std::move(made_[i]));
    jobs_.clear();
    made_.clear();
    return added;
}

}  // namespace engine
