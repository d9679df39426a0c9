#include "engine/render/SpriteLibraryWorker.h"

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

}  // namespace engine
