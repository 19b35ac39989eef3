/*
 * Forwards a component's requests to its GameObject, and through that object to the World and its
 * scheduler. Scheduler calls that start or look up work by owner pass *this, which ties routines
 * and delayed calls to this one component. gameObject_ starts out null, so nearly all of these
 * calls need a component already attached to an object; a constructor is too early.
 */
#include "platform/core/component.h"

#include "platform/core/world.h"
#include "platform/log.h"

namespace platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::compareTag(std::string_view t) const {
    return gameObject_->compareTag(t);
}

void Component::setEnabled(bool e) {
    gameObject_->world_->setEnabled(*this, e);
}

bool Component::isActiveAndEnabled() const {
    // A pending destroy counts as inactive at once, although the component still exists.
    return enabled_ && !destroyPending() && gameObject_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (destroyPending()) return {};
    if (!gameObject_->activeInHierarchy()) {
        log::warn("startRoutine refused: '{}' is inactive", gameObject_->name());
        return {};
    }
    return gameObject_->world_->scheduler().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle& handle) {
    gameObject_->world_->scheduler().stop(handle);
    handle = {};
}

void Component::stopAllRoutines() {
    gameObject_->world_->scheduler().stopAll(*this);
}

bool Component::isRoutineRunning(RoutineHandle handle) const {
    return gameObject_->world_->scheduler().isRunning(handle);
}

void Component::invoke(std::string_view name, double delay, std::function<void()> fn) {
    if (destroyPending()) return;
    // Rate 0 means one call, with no repeats.
    gameObject_->world_->scheduler().invoke(*this, name, delay, 0, std::move(fn));
}

void Component::invokeRepeating(std::string_view name, double delay, double rate, std::function<void()> fn) {
    if (destroyPending()) return;
    // Written as a negation so that NaN is caught too; `rate <= 0` would let it through. A rate of
    // -1 becomes 0, and fn runs once after the delay.
    if (!(rate > 0)) {
        log::warn("invokeRepeating '{}' on '{}': rate {} must be positive; calling once", name,
                  gameObject_->name(), rate);
        rate = 0;
    }
    gameObject_->world_->scheduler().invoke(*this, name, delay, rate, std::move(fn));
}

void Component::cancelInvoke(std::string_view name) {
    if (name.empty()) return;  // an empty name would cancel everything; that is cancelInvoke()
    gameObject_->world_->scheduler().cancelInvoke(*this, name);
}
void Component::cancelInvoke() {
    gameObject_->world_->scheduler().cancelInvoke(*this, {});
}
bool Component::isInvoking(std::string_view name) const {
    // The scheduler takes an empty name as any name, so it must not get that far.
    if (name.empty()) return false;
    return gameObject_->world_->scheduler().isInvoking(*this, name);
}
bool Component::isInvoking() const {
    return gameObject_->world_->scheduler().isInvoking(*this, {});
}

void Component::onMessage(std::string name, std::function<void(const std::any&)> handler) {
    // Appends without replacing: two handlers under one name both run, in the order registered.
    messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::handlesMessage(std::string_view name, const std::any& arg) {
    bool any = false;
    // Indexed, with the size read again on each pass, because a handler that registers another may
    // reallocate messages_. A new handler of the same name runs in this same pass.
    for (std::size_t i = 0; i < messages_.size(); ++i) {
        // An earlier handler may have destroyed this component; the rest are then skipped, but the
        // result still reports the one that ran.
        if (destroyPending()) break;
        if (messages_[i].first == name) {
            auto fn = messages_[i].second;  // the handler may register more handlers
            fn(arg);
            any = true;
        }
    }
    return any;
}

}  // namespace platform
