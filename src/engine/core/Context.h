#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class Engine;

// What one running game keeps besides its scenes: the clocks, the random source, the input, the
// registries of canvases, cameras, renderers and UI nodes, the scenes it can load, the saved-
// settings store it uses, the localisation table, the automation's fields and actions, and the
// singletons of the layers above (the game's managers, its SDK bridges). Each module keeps its
// own kind of state here (`Context::Current().Get<CanvasList>()`), made on first use and gone with
// the context, so two engines in one process, one per thread, share none of it, and a new engine
// starts from nothing without a reset by hand.
//
// An engine owns the context of the thread it runs on. Before an engine is made on a thread (and
// after it is gone) the thread has a context of its own, which the next engine made there takes
// over: what was set up first (the application's settings, the store, the scenes registered)
// becomes the engine's. Code on other threads (the SDKs' workers, the sprite worker) never reads
// the context; what they hand to the game they reach through what they were given.
class Context {
public:
    Context() = default;
    // Destroys the states in the reverse order of their making.
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context of this thread: its engine's, or the thread's own.
    static Context& Current() {
        Context* c = current_;
        return c ? *c : OfThisThread();
    }
    // The context of this thread, when one has been made.
    static Context* CurrentIfAny() { return current_; }

    // The state of kind T (default-constructed on first use).
    template <class T> T& Get() {
        const std::size_t slot = SlotOf<T>();
        if (slot < states_.size()) [[likely]] {
            if (void* p = states_[slot].state) [[likely]]
                return *static_cast<T*>(p);
        }
        return *static_cast<T*>(Make(slot, &New<T>, &Delete<T>));
    }
    // The state of kind T, or null when none has been made.
    template <class T> T* Find() const {
        const std::size_t slot = SlotOf<T>();
        return slot < states_.size() ? static_cast<T*>(states_[slot].state) : nullptr;
    }

    // The engine that owns this context, or null.
    Engine* engine() const { return engine_; }

private:
    friend class Engine;

    struct Entry {
        void* state = nullptr;
        void (*destroy)(void*) = nullptr;
    };

    // Every kind of state has a place of its own, the same in every context, given on first use.
    static std::size_t NextSlot();
    template <class T> static std::size_t SlotOf() {
        static const std::size_t slot = NextSlot();
        return slot;
    }
    template <class T> static void* New() { return new T(); }
    template <class T> static void Delete(void* p) { delete static_cast<T*>(p); }
    void* Make(std::size_t slot, void* (*make)(), void (*destroy)(void*));

    static Context& OfThisThread();
    // For a new engine: the thread's own context (made now if there was none), which stays the
    // thread's current one while the engine lives.
    static std::unique_ptr<Context> TakeThreadContext();

    std::vector<Entry> states_;     // by slot
    std::vector<std::size_t> made_;  // the slots, in the order their states were made
    Engine* engine_ = nullptr;

    static inline thread_local Context* current_ = nullptr;
};

// A singleton's name (`GameManager::instance`) that names a pointer kept in the running engine's
// context: it reads and assigns like a static pointer, but each engine has its own.
//
//     static constexpr engine::ContextPointer<GameManager> instance{};
//     GameManager::instance = this;  ...  if (GameManager::instance) GameManager::instance->LoadData();
template <class T> class ContextPointer {
public:
    T* get() const { return Context::Current().Get<Slot>().value; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    operator T*() const { return get(); }
    // The constant name, not the pointer, is const: assigning sets the context's pointer.
    const ContextPointer& operator=(T* value) const {
        Context::Current().Get<Slot>().value = value;
        return *this;
    }

private:
    struct Slot {
        T* value = nullptr;
    };
};

// A value of a layer above (`AdsControl::gameStartTime`) that names a value kept in the running
// engine's context, starting at `initial` in each: it reads and assigns like a static of type T.
// `Tag` tells apart values of one type.
//
//     static constexpr engine::ContextValue<float, struct GameStartTag> gameStartTime{-999.0f};
template <class T, class Tag> class ContextValue {
public:
    constexpr explicit ContextValue(T initial) : initial_(initial) {}
    T& get() const {
        Slot& slot = Context::Current().Get<Slot>();
        if (!slot.set) {
            slot.value = initial_;
            slot.set = true;
        }
        return slot.value;
    }
    operator T&() const { return get(); }
    const ContextValue& operator=(T value) const {
        get() = value;
        return *this;
    }

private:
    struct Slot {
        T value{};
        bool set = false;
    };
    T initial_;
};

}  // namespace engine
