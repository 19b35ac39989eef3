#pragma once
// Weak handles to engine objects. Every handle a component keeps to another object
// or component is a Ref<T>: it reads as empty once its target has been destroyed,
// which is what makes static singleton fields safe across scene loads.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/assert.h"

namespace platform {

class Object;

// Index into the object registry plus the generation the slot had when the
// object was registered. Generation 0 is never alive, so a default Handle is empty.
struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

namespace detail {

class Registry {
public:
    Handle add();
    void remove(Handle h);
    bool alive(Handle h) const {
        return h.index < generations_.size() && generations_[h.index] == h.generation && h.generation != 0;
    }
    std::size_t liveCount() const { return generations_.size() - free_.size(); }

private:
    std::vector<std::uint32_t> generations_;
    std::vector<std::uint32_t> free_;
};

// Process-wide: Refs held in static fields outlive any one engine instance.
extern Registry gRegistry;

}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), handle_(p ? p->handle() : Handle{}) {}
    Ref(T& p) : Ref(&p) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // The target, or nullptr once it has been destroyed.
    [[nodiscard]] T* get() const { return ptr_ && detail::gRegistry.alive(handle_) ? ptr_ : nullptr; }
    // The target; an empty Ref is a fault of the caller and stops the program (assert.h).
    T* operator->() const {
        T* p = get();
        PLATFORM_ASSERT(p,
                        "Ref: dereferencing an empty handle (its target was destroyed or never set); "
                        "test it first: if (ref) ref->...");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Ref(); }
    // The handle of the target as it was when the Ref was made (valid or not).
    [[nodiscard]] Handle handle() const { return handle_; }

    // Equality compares targets, so two empty Refs are equal.
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

    // dynamic_cast to another component type; empty when the target is not a U.
    template <class U>
    [[nodiscard]] Ref<U> as() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    T* ptr_ = nullptr;
    Handle handle_{};
};

}  // namespace platform
