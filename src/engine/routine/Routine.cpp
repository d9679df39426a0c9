#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/log/Debug.h"
#include "engine/time/Time.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.parent && p.task && !p.task->stopped) {
        p.task->leaf = p.parent;
        return p.parent;
    }
    if (p.task) p.task->finished = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Debug::LogException(std::string_view("unknown exception in a routine"));
    }
    // A failing routine ends as a whole, its parents included.
    if (task) task->stopped = true;
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    child.promise().parent = parent;
    child.promise().task = task;
    if (task) task->leaf = child;
    return child;
}

namespace {
void Suspend(Routine::Handle h, WaitKind kind, double until) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->leaf = h;
    task->wait = kind;
    task->until = until;
    task->minFrame = Time::frameCount() + 1;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::ScaledSeconds, Time::timeAsDouble() + seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    Suspend(h, WaitKind::RealSeconds, Time::unscaledTimeAsDouble() + seconds);
}
void NextFrame::await_suspend(Routine::Handle h) const noexcept { Suspend(h, WaitKind::NextFrame, 0); }
void WaitUntil::await_suspend(Routine::Handle h) noexcept {
    Suspend(h, WaitKind::Until, 0);
    if (RoutineTask* task = h.promise().task) task->predicate = std::move(predicate);
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

namespace {

// Free lists of coroutine frames by size class (multiples of 64 bytes up to 4 KiB); larger frames
// go to the heap directly. Routines live on the frame thread only, so no locking.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;

struct FreeFrame {
    FreeFrame* next;
};

FreeFrame* g_freeFrames[kFrameClasses] = {};

std::size_t FrameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    if (FreeFrame* f = g_freeFrames[c]) {
        g_freeFrames[c] = f->next;
        return f;
    }
    return ::operator new(c * kFrameGrain);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) {
        ::operator delete(p, size);
        return;
    }
    auto* f = static_cast<FreeFrame*>(p);
    f->next = g_freeFrames[c];
    g_freeFrames[c] = f;
}

uint64_t RoutineScheduler::Start(const void* owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) return 0;
    std::unique_ptr<RoutineTask> task;
    if (spare_.empty()) {
        task = std::make_unique<RoutineTask>();
    } else {
        task = std::move(spare_.back());
        spare_.pop_back();
        *task = RoutineTask{};
    }
    task->id = nextId_++;
    task->owner = owner;
    task->root = root;
    task->leaf = root;
    root.promise().task = task.get();
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    Run(t);
    return t.id;
}

void RoutineScheduler::Run(RoutineTask& task) {
    task.wait = WaitKind::None;
    task.predicate = nullptr;
    task.running = true;
    task.leaf.resume();
    task.running = false;
    if (task.finished || task.stopped) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
    if (!task.root) return;
    // Destroying the root frame destroys the awaited children held in it.
    Routine::Handle root = std::exchange(task.root, {});
    task.leaf = {};
    task.finished = true;
    task.predicate = nullptr;
    ++dead_;
    root.destroy();
}

void RoutineScheduler::StopTask(RoutineTask& task) {
    // A routine that stops itself while it runs is finished when it next suspends.
    task.stopped = true;
    if (!task.running) Finish(task);
}

void RoutineScheduler::Stop(uint64_t id) {
    if (id == 0) return;
    for (auto& t : tasks_) {
        if (t->id == id && t->root) {
            StopTask(*t);
            return;
        }
    }
}

void RoutineScheduler::StopAll(const void* owner) {
    for (size_t i = 0; i < tasks_.size(); ++i) {
        RoutineTask& t = *tasks_[i];
        if (t.owner == owner && t.root) StopTask(t);
    }
}

void RoutineScheduler::ResumeDue() {
    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double realNow = Time::unscaledTimeAsDouble();
    // Small tolerance: clocks are sums of frame times, and a wait of 0.4 s over 24 frames of
    // 1/60 s must end on the 24th frame, not the 25th.
    constexpr double kEps = 1e-7;
    const size_t count = tasks_.size();  // routines started now wait for a later frame
    for (size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (!t.root || t.running || frame < t.minFrame) continue;
        bool due = false;
        switch (t.wait) {
            case WaitKind::ScaledSeconds: due = now + kEps >= t.until; break;
            case WaitKind::RealSeconds: due = realNow + kEps >= t.until; break;
            case WaitKind::NextFrame: due = true; break;
            case WaitKind::Until: due = !t.predicate || t.predicate(); break;
            case WaitKind::None: due = false; break;
        }
        // The predicate may have stopped this very routine.
        if (due && t.root) Run(t);
    }
    if (dead_ > 32 && dead_ * 2 > tasks_.size()) Compact();
}

void RoutineScheduler::Compact() {
    size_t kept = 0;
    for (size_t i = 0; i < tasks_.size(); ++i) {
        if (!tasks_[i]->root && !tasks_[i]->running)
            spare_.push_back(std::move(tasks_[i]));
        else
            tasks_[kept++] = std::move(tasks_[i]);
    }
    tasks_.resize(kept);
    dead_ = 0;
}

void RoutineScheduler::Clear() {
    for (auto& t : tasks_) StopTask(*t);
    Compact();
}

size_t RoutineScheduler::count() const {
    size_t n = 0;
    for (auto& t : tasks_)
        if (t->root) ++n;
    return n;
}

}  // namespace engine
