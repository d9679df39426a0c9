#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/java/JavaBridge.h"

namespace sdk {

// The thread an emulated SDK answers on: work handed to it runs there after a delay on its clock.
//
// - Virtual clock (headless runs and tests): the engine's virtual real clock. The worker runs
//   nothing on its own; each frame publishes its time (AdvanceTo) and waits until the worker has
//   run everything due by then. What the SDK calls back is therefore in place at the same point
//   of the same frame in every run with the same seed and script, although it ran on another
//   thread.
// - Wall clock (the window): seconds of the steady clock; the worker sleeps until the next work
//   is due and runs it then, whatever the frame is doing.
//
// The worker calls the Java side through the bridge that was current where it was made.
//
// After, AdvanceTo and Stop are called on the frame thread; work running on the worker may hand
// on more work with After. A delay counts from the frame's real time (virtual clock) or now (wall
// clock); from inside running work it counts from the time that work was due.
class SdkWorker {
public:
    enum class Clock { Virtual, Wall };

    // `now` gives the frame's real time for the virtual clock (the engine's unscaled time).
    SdkWorker(std::string name, Clock clock, std::function<double()> frameNow);
    ~SdkWorker();
    SdkWorker(const SdkWorker&) = delete;
    SdkWorker& operator=(const SdkWorker&) = delete;

    void After(double delaySeconds, std::function<void()> work);
    // Virtual clock: runs everything due by `now` on the worker and returns when it is done (at
    // once when nothing is due). Wall clock: nothing to do.
    void AdvanceTo(double now);
    // Drops the work not run yet and joins the thread. Idempotent.
    void Stop();

    Clock clock() const { return clock_; }
    const std::string& name() const { return name_; }
    // Work handed over and not run yet.
    size_t pending() const;
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct Task {
        double due;
        uint64_t seq;
        std::function<void()> work;
    };
    struct Later {
        bool operator()(const Task& a, const Task& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };

    void Loop();
    bool FrontDue() const;  // under the lock
    double WallNow() const;

    const std::string name_;
    const Clock clock_;
    const std::function<double()> frameNow_;
    engine::java::JavaBridge* const bridge_;  // the game's, which the thread calls through
    const std::chrono::steady_clock::time_point epoch_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the worker waits here
    std::condition_variable done_;  // AdvanceTo waits here
    std::vector<Task> heap_;        // min-heap on (due, seq): equal times run in the order given
    uint64_t nextSeq_ = 0;
    double now_ = 0;                // virtual clock: the time the frame published last
    bool advancing_ = false;        // virtual clock: the worker is running what is due by now_
    bool stop_ = false;
    double runningDue_ = 0;         // worker thread only: when the work running now was due
    std::thread thread_;
};

}  // namespace sdk
