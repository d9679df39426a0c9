#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace engine::ui {

// A list of listeners that a widget calls (a button's click, a toggle's or slider's new value).
// A listener is a plain function, identified by the token AddListener returns, or an object's
// method, identified by the object and the method: RemoveListener(this, &View::OnClick) removes
// every listener added that way, so "remove it, then add it once" binds a method exactly once.
// A method of a scene object that has been destroyed is skipped.
// Invoke calls the listeners present when it starts; listeners added or removed by a listener
// take effect from the next Invoke.
template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;
    using ListenerId = uint64_t;

    UIEvent() = default;
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    ListenerId AddListener(Callback callback) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->call = std::move(callback);
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }

    template <class T>
    ListenerId AddListener(T* target, void (T::*method)(Args...)) {
        auto e = std::make_shared<Entry>();
        e->id = nextId_++;
        e->key = std::make_unique<MethodKey<T>>(target, method);
        if constexpr (std::is_base_of_v<Object, T>) {
            e->call = [ref = Ref<T>(target), method](Args... args) {
                if (T* t = ref.get()) (t->*method)(args...);
            };
        } else {
            e->call = [target, method](Args... args) { (target->*method)(args...); };
        }
        entries_.push_back(std::move(e));
        return entries_.back()->id;
    }

    // Returns whether a listener with this token was there.
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }

    // Removes every listener added for this object and method; returns how many.
    template <class T>
    int RemoveListener(T* target, void (T::*method)(Args...)) {
        const MethodKey<T> probe(target, method);
        const size_t before = entries_.size();
        std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) { return e->key && e->key->Equals(probe); });
        return static_cast<int>(before - entries_.size());
    }

    void RemoveAllListeners() { entries_.clear(); }
    int listenerCount() const { return static_cast<int>(entries_.size()); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot) e->call(args...);
    }

private:
    struct Key {
        virtual ~Key() = default;
        virtual bool Equals(const Key& other) const = 0;
    };
    template <class T>
    struct MethodKey final : Key {
        const void* target;
        void (T::*method)(Args...);
        MethodKey(const T* t, void (T::*m)(Args...)) : target(t), method(m) {}
        bool Equals(const Key& other) const override {
            auto* o = dynamic_cast<const MethodKey*>(&other);
            return o && o->target == target && o->method == method;
        }
    };
    struct Entry {
        ListenerId id = 0;
        std::unique_ptr<Key> key;  // null for a plain function
        Callback call;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
};

}  // namespace engine::ui
