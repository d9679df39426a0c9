#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/Context.h"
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
// go to the heap directly. Most routines have small frames, and all frames up to 256 bytes share
// the 256-byte class, so one stock of them, warmed when a scene loads, serves whatever mix of
// routines the scene starts. Frames are carved from slabs, which go with the engine's context.
// Routines live on the frame thread only, so no locking.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 64;
constexpr std::size_t kSmallClass = 256 / kFrameGrain;

struct FreeFrame {
    FreeFrame* next;
};

struct FrameClassState {
    FreeFrame* free = nullptr;
    std::size_t freeCount = 0;
    std::size_t inUse = 0;
    std::size_t peak = 0;  // the most in use at once so far
};

// Slabs keep a link to the one before, so that all of them stay reachable.
struct Slab {
    Slab* previous;
};

struct FramePool {
    FrameClassState classes[kFrameClasses];
    Slab* slabs = nullptr;

    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        // A routine that outlived its engine keeps its frame: then the slabs stay.
        for (const FrameClassState& c : classes)
            if (c.inUse) return;
        while (Slab* slab = slabs) {
            slabs = slab->previous;
            ::operator delete(slab);
        }
    }
};

FramePool& Pool() { return Context::Current().Get<FramePool>(); }

std::size_t FrameClass(std::size_t size) { return std::max(kSmallClass, (size + kFrameGrain - 1) / kFrameGrain); }

// Puts `count` new frames of class `c` on its free list, from one slab.
void Stock(std::size_t c, std::size_t count) {
    if (count == 0) return;
    const std::size_t frame = c * kFrameGrain;
    FramePool& pool = Pool();
    auto* slab = static_cast<Slab*>(::operator new(kFrameGrain + count * frame));
    slab->previous = pool.slabs;
    pool.slabs = slab;
    char* first = reinterpret_cast<char*>(slab) + kFrameGrain;
    FrameClassState& state = pool.classes[c];
    for (std::size_t i = count; i-- > 0;) {
        auto* f = reinterpret_cast<FreeFrame*>(first + i * frame);
        f->next = state.free;
        state.free = f;
    }
    state.freeCount += count;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) return ::operator new(size);
    FrameClassState& state = Pool().classes[c];
    state.peak = std::max(state.peak, ++state.inUse);
    // Past the stock: grow by half of what is in use, so that a growing crowd reaches the heap
    // only now and then.
    if (!state.free) Stock(c, std::max<std::size_t>(4, state.inUse / 2));
    FreeFrame* f = state.free;
    state.free = f->next;
    --state.freeCount;
    return f;
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    const std::size_t c = FrameClass(size);
    if (c >= kFrameClasses) {
        ::operator delete(p, size);
        return;
    }
    FrameClassState& state = Pool().classes[c];
    auto* f = static_cast<FreeFrame*>(p);
    f->next = state.free;
    state.free = f;
    ++state.freeCount;
    --state.inUse;
}

void Routine::WarmFrames(std::size_t smallFrames) {
    FramePool& pool = Pool();
    for (std::size_t c = kSmallClass; c < kFrameClasses; ++c) {
        FrameClassState& state = pool.classes[c];
        const std::size_t wanted = std::max(state.peak, c == kSmallClass ? smallFrames : 0);
        const std::size_t have = state.inUse + state.freeCount;
        if (wanted > have) Stock(c, wanted - have);
    }
}

std::size_t Routine::FreeFrames(std::size_t frameSize) {
    const std::size_t c = FrameClass(frameSize);
    return c < kFrameClasses ? Pool().classes[c].freeCount : 0;
}

void RoutineScheduler::Warm(std::size_t routines) {
    const std::size_t wanted = std::max(routines, peak_);
    tasks_.reserve(wanted);
    spare_.reserve(wanted);
    GrowOwners(wanted);
    const std::size_t live = tasks_.size();
    while (live + spare_.size() < wanted) spare_.push_back(std::make_unique<RoutineTask>());
    Routine::WarmFrames(wanted);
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
    ++starts_;
    peak_ = std::max(peak_, tasks_.size() + 1 - dead_);
    task->owner = owner;
    task->root = root;
    task->leaf = root;
    root.promise().task = task.get();
    RoutineTask& t = *task;
    tasks_.push_back(std::move(task));
    Link(t);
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
    Unlink(task);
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
    OwnerSlot* slot = FindOwner(owner);
    if (!slot) return;
    for (RoutineTask* t = slot->first; t; t = t->nextOfOwner) t->stopped = true;
    // Finishing destroys frames, whose destructors may do anything: look the list up again after
    // each. A routine that is running (it stops its own owner) finishes when it next suspends.
    while ((slot = FindOwner(owner))) {
        RoutineTask* t = slot->first;
        while (t && t->running) t = t->nextOfOwner;
        if (!t) return;
        Finish(*t);
    }
}

size_t RoutineScheduler::OwnerHome(const void* owner) const {
    const auto bits = reinterpret_cast<std::uintptr_t>(owner);
    return static_cast<size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (owners_.size() - 1);
}

RoutineScheduler::OwnerSlot* RoutineScheduler::FindOwner(const void* owner) {
    if (owners_.empty()) return nullptr;
    for (size_t i = OwnerHome(owner);; i = (i + 1) & (owners_.size() - 1)) {
        if (owners_[i].owner == owner) return &owners_[i];
        if (!owners_[i].owner) return nullptr;
    }
}

void RoutineScheduler::GrowOwners(size_t owners) {
    size_t size = std::max<size_t>(owners_.size(), 16);
    while (size < 2 * owners) size *= 2;
    if (size == owners_.size()) return;
    std::vector<OwnerSlot> old(size);
    old.swap(owners_);
    for (const OwnerSlot& o : old) {
        if (!o.owner) continue;
        size_t i = OwnerHome(o.owner);
        while (owners_[i].owner) i = (i + 1) & (owners_.size() - 1);
        owners_[i] = o;
    }
}

void RoutineScheduler::Link(RoutineTask& task) {
    OwnerSlot* slot = FindOwner(task.owner);
    if (!slot) {
        if (2 * (ownerCount_ + 1) > owners_.size()) GrowOwners(ownerCount_ + 1);
        size_t i = OwnerHome(task.owner);
        while (owners_[i].owner) i = (i + 1) & (owners_.size() - 1);
        slot = &owners_[i];
        slot->owner = task.owner;
        ++ownerCount_;
    }
    task.previousOfOwner = slot->last;
    task.nextOfOwner = nullptr;
    if (slot->last)
        slot->last->nextOfOwner = &task;
    else
        slot->first = &task;
    slot->last = &task;
}

void RoutineScheduler::Unlink(RoutineTask& task) {
    OwnerSlot* slot = FindOwner(task.owner);
    if (!slot) return;
    if (task.previousOfOwner)
        task.previousOfOwner->nextOfOwner = task.nextOfOwner;
    else
        slot->first = task.nextOfOwner;
    if (task.nextOfOwner)
        task.nextOfOwner->previousOfOwner = task.previousOfOwner;
    else
        slot->last = task.previousOfOwner;
    task.previousOfOwner = task.nextOfOwner = nullptr;
    if (slot->first) return;
    // The owner has no task left: empty its slot and move up the ones that probed past it, so
    // that every owner stays reachable from its home slot.
    const size_t mask = owners_.size() - 1;
    size_t hole = static_cast<size_t>(slot - owners_.data());
    owners_[hole] = {};
    --ownerCount_;
    for (size_t i = (hole + 1) & mask; owners_[i].owner; i = (i + 1) & mask) {
        const size_t home = OwnerHome(owners_[i].owner);
        // Movable when its home is not in (hole, i], going round the table.
        if (((i - home) & mask) >= ((i - hole) & mask)) {
            owners_[hole] = owners_[i];
            owners_[i] = {};
            hole = i;
        }
    }
}

namespace {
constexpr size_t kPrefetchAhead = 8;
}  // namespace

void RoutineScheduler::ResumeDue() {
    const int frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const double realNow = Time::unscaledTimeAsDouble();
    // Small tolerance: clocks are sums of frame times, and a wait of 0.4 s over 24 frames of
    // 1/60 s must end on the 24th frame, not the 25th.
    constexpr double kEps = 1e-7;
    const size_t count = tasks_.size();  // routines started now wait for a later frame
    for (size_t i = 0; i < count; ++i) {
        // The tasks lie apart: ask memory for the one a few places on while this one is read.
        if (i + kPrefetchAhead < count) __builtin_prefetch(tasks_[i + kPrefetchAhead].get());
        // A timed wait that is over resumes its frame, which reads its owner: ask for both.
        if (i + kPrefetchAhead / 2 < count) {
            const RoutineTask& ahead = *tasks_[i + kPrefetchAhead / 2];
            if (ahead.root && ahead.wait == WaitKind::ScaledSeconds && now + kEps >= ahead.until) {
                __builtin_prefetch(ahead.leaf.address());
                __builtin_prefetch(ahead.owner);
                __builtin_prefetch(static_cast<const char*>(ahead.owner) + 64);
            }
        }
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
    // Finished tasks go back to the spares only here; do it before the spares run short of what
    // the busiest frame so far started, so that a frame like it takes them all from the spares.
    startsPeak_ = std::max(startsPeak_, starts_);
    starts_ = 0;
    if (dead_ > 0 && (dead_ >= kCompactAt || spare_.size() < std::max(kCompactAt, startsPeak_))) Compact();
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
