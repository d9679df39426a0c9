#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

struct RoutineTask;

// A timed routine: a C++20 coroutine started on a component with StartCoroutine. It runs at
// once up to its first wait, then resumes in the routine phase of later frames. Parameters are
// taken by value: the coroutine frame outlives the caller's.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineTask* task = nullptr;
        Handle parent{};

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Coroutine frames come from per-size free lists, so starting a routine in the middle of
        // a battle (every strike, every rest) does not reach the heap once the lists are warm.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Routine() {
        if (h_) h_.destroy();
    }
    explicit operator bool() const { return static_cast<bool>(h_); }

    // Awaiting a routine runs it as a child: the caller resumes when the child has finished.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() & noexcept { return {h_}; }
    ChildAwaiter operator co_await() && noexcept { return {h_}; }

    Handle Release() { return std::exchange(h_, {}); }

    // Stocks the frame free lists: `smallFrames` frames of the common small size, and every other
    // size up to the most of it that were ever in use at once. Routines started later take their
    // frames from the stock without reaching the heap until it runs out.
    static void WarmFrames(std::size_t smallFrames);
    // Frames on the free list that a routine with a frame of `frameSize` bytes would take from.
    static std::size_t FreeFrames(std::size_t frameSize);

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_{};
};

enum class WaitKind : uint8_t { None, ScaledSeconds, RealSeconds, NextFrame, Until };

struct RoutineTask {
    uint64_t id = 0;
    const void* owner = nullptr;  // the component; compared only, never dereferenced
    Routine::Handle root{};
    Routine::Handle leaf{};
    WaitKind wait = WaitKind::None;
    double until = 0;
    int minFrame = 0;
    std::function<bool()> predicate;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    // The owner's running tasks, in start order (see RoutineScheduler).
    RoutineTask* previousOfOwner = nullptr;
    RoutineTask* nextOfOwner = nullptr;
};

// Awaitables. Every wait lasts at least until the next frame.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

// Owns every running routine; the engine resumes them once a frame.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    uint64_t Start(const void* owner, Routine routine);
    void Stop(uint64_t id);
    void StopAll(const void* owner);
    void ResumeDue();
    void Clear();
    size_t count() const;
    // Makes room for `routines` routines at once (or for as many as have run at once, if that
    // is more) without allocating: tasks, their list and coroutine frames (Routine::WarmFrames).
    // The engine calls it when a scene loads.
    void Warm(size_t routines);

private:
    static constexpr size_t kCompactAt = 32;
    void Run(RoutineTask& task);
    void StopTask(RoutineTask& task);
    void Finish(RoutineTask& task);
    // Moves finished tasks out of the list into the spares, keeping the order of the rest.
    void Compact();

    // The running tasks of each owner, so that stopping an owner's routines (a pooled object put
    // back, an object destroyed) reads only its own tasks: an open-addressing table by owner of
    // the first and last task of the owner's list.
    struct OwnerSlot {
        const void* owner = nullptr;
        RoutineTask* first = nullptr;
        RoutineTask* last = nullptr;
    };
    OwnerSlot* FindOwner(const void* owner);
    void Link(RoutineTask& task);
    void Unlink(RoutineTask& task);
    void GrowOwners(size_t owners);
    size_t OwnerHome(const void* owner) const;
    std::vector<OwnerSlot> owners_;  // a power of two long, at most half full
    size_t ownerCount_ = 0;
    uint64_t nextId_ = 1;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::vector<std::unique_ptr<RoutineTask>> spare_;  // finished tasks, reused by Start
    size_t dead_ = 0;
    size_t peak_ = 0;  // the most routines that have run at once
    size_t starts_ = 0;      // routines started since the last resume of the due ones
    size_t startsPeak_ = 0;  // the most started between two of them
};

}  // namespace engine
