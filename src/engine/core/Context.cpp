#include "engine/core/Context.h"

#include <atomic>

namespace engine {

namespace {
// The thread's own context until an engine takes it over.
thread_local std::unique_ptr<Context> tThreadContext;
}  // namespace

Context::~Context() {
    // A state's destructor may still reach the context (a registry it leaves): it is current until
    // the last state is gone, and a state made meanwhile goes too.
    while (!made_.empty()) {
        const std::size_t slot = made_.back();
        made_.pop_back();
        Entry entry = states_[slot];
        states_[slot] = {};
        entry.destroy(entry.state);
    }
    if (current_ == this) current_ = nullptr;
}

std::size_t Context::NextSlot() {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

void* Context::Make(std::size_t slot, void* (*make)(), void (*destroy)(void*)) {
    // The state is made before its place is taken: its constructor may make others.
    void* state = make();
    if (slot >= states_.size()) states_.resize(slot + 1);
    states_[slot] = {state, destroy};
    made_.push_back(slot);
    return state;
}

Context& Context::OfThisThread() {
    if (!tThreadContext) tThreadContext = std::make_unique<Context>();
    current_ = tThreadContext.get();
    return *tThreadContext;
}

std::unique_ptr<Context> Context::TakeThreadContext() {
    if (!tThreadContext) tThreadContext = std::make_unique<Context>();
    current_ = tThreadContext.get();
    return std::move(tThreadContext);
}

}  // namespace engine
