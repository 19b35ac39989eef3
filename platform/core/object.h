#pragma once
// Base of everything a Ref can point at: game objects and components.

#include <cstdint>

#include "platform/core/ref.h"

namespace platform {

namespace detail {
struct ScheduledEntry;
}

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return handle_; }
    std::uint64_t instanceId() const {
        return (static_cast<std::uint64_t>(handle_.generation) << 32) | handle_.index;
    }
    // True from the destroy() call on: the object gets no more callbacks, and it is
    // freed at the end of the frame.
    bool destroyPending() const { return destroyPending_; }

private:
    friend class World;
    friend class Scheduler;
    Handle handle_;
    bool destroyPending_ = false;
    // The first of the routines and delayed calls it owns (the scheduler's list).
    mutable detail::ScheduledEntry* scheduled_ = nullptr;
};

}  // namespace platform
