#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <utility>

namespace game {

// A typed announcement. Whoever owns it raises it where something happened; listeners run at once,
// on the raising thread (the frame's), in the order they connected, before Raise returns. A
// listener connected while the signal is being raised first hears the next raise. Listeners stay
// connected for the life of the signal: they hold what they act on by Ref, so one whose object is
// gone does nothing.
template <class... Args>
class Signal {
public:
    using Listener = std::function<void(Args...)>;

    void Connect(Listener listener) { listeners_.push_back(std::move(listener)); }

    void Raise(Args... args) const {
        // By index and up to the count at the start: a listener may connect another meanwhile
        // (a deque keeps the running listener where it is while it grows).
        for (std::size_t i = 0, n = listeners_.size(); i < n; ++i) listeners_[i](args...);
    }

    std::size_t ListenerCount() const { return listeners_.size(); }

private:
    std::deque<Listener> listeners_;
};

}  // namespace game
