#pragma once
// How an SDK callback on a worker thread reaches game code: through the main-thread post
// queue of the world it was registered in. The call is dropped when its owner has been
// destroyed by then, or when that world is gone.

#include <functional>
#include <memory>

#include "platform/core/ref.h"

namespace platform {
class Object;
class World;
}  // namespace platform

namespace platform::services {

class MainThread {
public:
    // The current world's queue (main thread only). Empty when no world runs.
    static MainThread current();

    // Any thread: runs `fn` at the start of the world's next frame if `owner` still lives.
    // False when the world is gone (the call is dropped).
    bool post(Ref<Object> owner, std::function<void()> fn) const;
    // Any thread: runs `fn` at the start of the world's next frame (no owner to outlive).
    bool post(std::function<void()> fn) const;
    explicit operator bool() const { return link_ != nullptr; }

    struct Link;

private:
    std::shared_ptr<Link> link_;
};

}  // namespace platform::services
