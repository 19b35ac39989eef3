#include "platform/services/main_thread.h"
#include "platform/core/system_order.h"

#include <mutex>

#include "platform/core/object.h"
#include "platform/core/world.h"

namespace platform::services {

struct MainThread::Link {
    std::mutex mutex;
    World* world = nullptr;
};

namespace {

// Lives as long as its world; cuts the link when the world goes.
class LinkSystem : public System {
public:
    LinkSystem() : link(std::make_shared<MainThread::Link>()) {}
    ~LinkSystem() override {
        std::lock_guard lock(link->mutex);
        link->world = nullptr;
    }
    std::shared_ptr<MainThread::Link> link;
};

}  // namespace

MainThread MainThread::current() {
    MainThread m;
    World* world = World::tryCurrent();
    if (!world) return m;
    auto& system = world->ensureSystem<LinkSystem>(systemOrder::kMainThreadLink);
    {
        std::lock_guard lock(system.link->mutex);
        system.link->world = world;
    }
    m.link_ = system.link;
    return m;
}

bool MainThread::post(Ref<Object> owner, std::function<void()> fn) const {
    if (!link_) return false;
    std::lock_guard lock(link_->mutex);
    if (!link_->world) return false;
    // An owner destroyed this frame still has its handle until the sweep, but gets no
    // more callbacks from the destroy call on.
    link_->world->post(owner, [owner, fn = std::move(fn)] {
        const Object* o = owner.get();
        if (o && !o->destroyPending() && fn) fn();
    });
    return true;
}

}  // namespace platform::services

namespace platform::services {

bool MainThread::post(std::function<void()> fn) const {
    if (!link_) return false;
    std::lock_guard lock(link_->mutex);
    if (!link_->world) return false;
    link_->world->post(std::move(fn));
    return true;
}

}  // namespace platform::services
