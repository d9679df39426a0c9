/*
 * Runs queued work on one thread in order of due time, on either clock. After pushes onto a heap
 * guarded by mutex_, and Loop pops the earliest task and runs it with the mutex released. On the
 * virtual clock AdvanceTo and Loop pass the turn to each other through advancing_, so the frame
 * waits while due work runs. Stop ends both waits and joins the thread.
 */
#include "sdk/host/SdkWorker.h"

#include <algorithm>
#include <exception>

#include "engine/log/Debug.h"

namespace sdk {

SdkWorker::SdkWorker(std::string name, Clock clock, std::function<double()> frameNow)
    : name_(std::move(name)),
      clock_(clock),
      frameNow_(std::move(frameNow)),
      bridge_(&engine::java::JavaBridge::Current()),
      epoch_(std::chrono::steady_clock::now()) {
    // Started in the body, once the other members are built, because Loop reads them at once.
    thread_ = std::thread([this] { Loop(); });
}

SdkWorker::~SdkWorker() { Stop(); }

double SdkWorker::WallNow() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - epoch_).count();
}

void SdkWorker::After(double delaySeconds, std::function<void()> work) {
    double base = 0;
    // On the virtual clock, work due at 2.0 that asks for 0.5 more gets 2.5, even if the frame is
    // already at 2.3.
    if (OnWorkerThread()) base = clock_ == Clock::Virtual ? runningDue_ : WallNow();
    else base = clock_ == Clock::Virtual ? frameNow_() : WallNow();
    std::lock_guard lock(mutex_);
    if (stop_) return;
    heap_.push_back({base + std::max(0.0, delaySeconds), nextSeq_++, std::move(work)});
    std::push_heap(heap_.begin(), heap_.end(), Later{});
    // The wall-clock worker may now have an earlier time to wake at.
    if (clock_ == Clock::Wall) wake_.notify_one();
}

bool SdkWorker::FrontDue() const {
    if (heap_.empty()) return false;
    return heap_.front().due <= (clock_ == Clock::Virtual ? now_ : WallNow());
}

void SdkWorker::AdvanceTo(double now) {
    if (clock_ != Clock::Virtual) return;
    std::unique_lock lock(mutex_);
    now_ = std::max(now_, now);
    if (stop_ || !FrontDue()) return;
    advancing_ = true;
    wake_.notify_one();
    done_.wait(lock, [this] { return !advancing_ || stop_; });
}

void SdkWorker::Loop() {
    engine::java::JavaBridge::AttachThread(bridge_);
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const bool mayRun = clock_ == Clock::Wall || advancing_;
        if (mayRun && FrontDue()) {
            std::pop_heap(heap_.begin(), heap_.end(), Later{});
            Task task = std::move(heap_.back());
            heap_.pop_back();
            // The work may call After, which locks this same non-recursive mutex.
            lock.unlock();
            runningDue_ = task.due;
            try {
                task.work();
            } catch (const std::exception& e) {
                engine::Debug::LogException("[{}] {}", name_, e.what());
            }
            task.work = nullptr;  // what it holds goes now, on this thread, before the frame goes on
            lock.lock();
            continue;
        }
        // Reached only when nothing more is due, counting what the last task added: with now_ at
        // 3.0, a follow-up due at 2.5 runs before the frame is released.
        if (advancing_) {
            advancing_ = false;
            done_.notify_all();
        }
        if (clock_ == Clock::Wall && !heap_.empty()) {
            wake_.wait_until(lock, epoch_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                std::chrono::duration<double>(heap_.front().due)));
        } else {
            wake_.wait(lock);
        }
    }
    advancing_ = false;
    done_.notify_all();
}

void SdkWorker::Stop() {
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        stop_ = true;
        // Swapped out so that the dropped work is not destroyed under the mutex.
        dropped.swap(heap_);
    }
    wake_.notify_all();
    // Work already running is finished first; the loop sees stop_ only after it returns.
    if (thread_.joinable()) thread_.join();
    // `dropped` goes here, on the frame thread, after the worker has gone.
}

size_t SdkWorker::pending() const {
    std::lock_guard lock(mutex_);
    return heap_.size();
}

}  // namespace sdk
