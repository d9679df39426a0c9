#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "engine/scene/Object.h"

namespace engine {

// A reference to a destroyable object that reads as null once the object is gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? static_cast<const Object*>(p)->Life() : nullptr) { Acquire(); }
    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { Acquire(); }
    Ref(Ref&& o) noexcept : ptr_(std::exchange(o.ptr_, nullptr)), life_(std::exchange(o.life_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}
    ~Ref() { Release(); }

    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Release();
            ptr_ = o.ptr_;
            life_ = o.life_;
            Acquire();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Release();
            ptr_ = std::exchange(o.ptr_, nullptr);
            life_ = std::exchange(o.life_, nullptr);
        }
        return *this;
    }
    Ref& operator=(T* p) { return *this = Ref(p); }
    Ref& operator=(std::nullptr_t) {
        Release();
        return *this;
    }

    T* get() const { return (life_ && life_->object) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    // Asks memory for the life block and for the object's cache lines that hold the `bytes` bytes
    // from `offset` on, ahead of a read; reads neither (the object may be gone). False when the
    // ref was never set (or was cleared), with nothing to ask for.
    bool Prefetch(std::size_t offset, std::size_t bytes) const {
        if (!life_) return false;
        __builtin_prefetch(life_);
        const auto first = reinterpret_cast<std::uintptr_t>(ptr_) + offset;
        for (std::uintptr_t line = first & ~std::uintptr_t{63}; line < first + bytes; line += 64)
            __builtin_prefetch(reinterpret_cast<const void*>(line));
        return true;
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    void Acquire() {
        if (life_) ++life_->refs;
    }
    void Release() {
        if (life_) ReleaseLife(std::exchange(life_, nullptr));
        ptr_ = nullptr;
    }

    T* ptr_ = nullptr;
    LifeBlock* life_ = nullptr;
};

}  // namespace engine
