#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/log.h"

namespace platform {

// ---- scheduler ----------------------------------------------------------------

Scheduler::~Scheduler() {
    for (auto& s : routines_) {
        if (s->top) s->top.destroy();
    }
}

bool Scheduler::ownerLive(const Object* owner, Handle h) const {
    return detail::gRegistry.alive(h) && !owner->destroyPending();
}

RoutineHandle Scheduler::start(const Object& owner, Routine routine) {
    if (!routine.valid()) return {};
    auto state = std::make_unique<RoutineEntry>();
    RoutineEntry& s = *state;
    s.id = ++nextId_;
    s.owner = &owner;
    s.ownerHandle = owner.handle();
    s.clock = &clock_;
    s.top = routine.release();
    s.leaf = s.top;
    s.top.promise().state = &s;
    routines_.push_back(std::move(state));

    s.running = true;
    s.top.resume();
    s.running = false;
    if (s.finished || s.stopped) {
        kill(s);
        return {};
    }
    return {s.id};
}

void Scheduler::kill(RoutineEntry& s) {
    s.stopped = true;
    if (s.running) return;  // destroyed once it suspends
    if (s.top) {
        Routine::Handle top = std::exchange(s.top, {});
        s.leaf = {};
        s.pred = nullptr;
        top.destroy();
    }
    routinesDirty_ = true;
}

void Scheduler::stop(RoutineHandle handle) {
    if (!handle) return;
    for (auto& s : routines_) {
        if (s->id == handle.id) {
            kill(*s);
            return;
        }
    }
}

void Scheduler::stopAll(const Object& owner) {
    for (auto& s : routines_) {
        if (s->owner == &owner && !s->stopped) kill(*s);
    }
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& s : routines_) {
        if (s->id == handle.id) return !s->stopped && !s->finished;
    }
    return false;
}

std::size_t Scheduler::routineCount() const {
    std::size_t n = 0;
    for (auto& s : routines_) n += !s->stopped && !s->finished;
    return n;
}

void Scheduler::compactRoutines() {
    if (!routinesDirty_ || resumeDepth_ > 0) return;
    std::erase_if(routines_, [](const auto& s) { return !s->top && !s->running; });
    routinesDirty_ = false;
}

void Scheduler::resumeDueRoutines() {
    ++resumeDepth_;
    const std::int64_t frame = clock_.frameCount;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry* s = routines_[i].get();
        if (s->stopped || s->finished || !s->top) continue;
        if (!ownerLive(s->owner, s->ownerHandle)) {
            kill(*s);
            continue;
        }
        if (s->suspendFrame >= frame) continue;
        bool due = false;
        switch (s->kind) {
            case detail::WaitKind::None:
            case detail::WaitKind::NextFrame:
                due = true;
                break;
            case detail::WaitKind::Scaled:
                due = clock_.time >= s->wakeAt - kTimeEpsilon;
                break;
            case detail::WaitKind::Realtime:
                due = clock_.unscaledTime >= s->wakeAt - kTimeEpsilon;
                break;
            case detail::WaitKind::Until:
                // The predicate may stop its own routine: keep it (and the frame) alive
                // until it returns.
                s->running = true;
                due = !s->pred || (s->pred() != s->negate);
                s->running = false;
                break;
        }
        if (s->stopped) {
            kill(*s);
            continue;
        }
        if (!due) continue;
        s->kind = detail::WaitKind::None;
        s->pred = nullptr;
        s->running = true;
        s->leaf.resume();
        s->running = false;
        if (s->finished || s->stopped) kill(*s);
    }
    --resumeDepth_;
    compactRoutines();
}

// ---- delayed calls ------------------------------------------------------------

void Scheduler::invoke(const Object& owner, std::string_view name, double delay, double rate,
                       std::function<void()> fn) {
    if (!fn) return;
    auto e = std::make_unique<InvokeEntry>();
    e->owner = &owner;
    e->ownerHandle = owner.handle();
    e->name = std::string(name);
    e->due = clock_.time + std::max(0.0, delay);
    e->rate = rate;
    e->frame = clock_.frameCount;
    e->fn = std::move(fn);
    invokes_.push_back(std::move(e));
}

void Scheduler::cancelInvoke(const Object& owner, std::string_view name) {
    for (auto& e : invokes_) {
        if (e->owner == &owner && !e->cancelled && (name.empty() || e->name == name)) {
            e->cancelled = true;
            invokesDirty_ = true;
        }
    }
}

bool Scheduler::isInvoking(const Object& owner, std::string_view name) const {
    for (auto& e : invokes_) {
        if (e->owner == &owner && !e->cancelled && (name.empty() || e->name == name)) return true;
    }
    return false;
}

void Scheduler::dropOwner(const Object& owner) {
    stopAll(owner);
    cancelInvoke(owner, {});
}

void Scheduler::runDueInvokes() {
    const std::int64_t frame = clock_.frameCount;
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (e->cancelled) continue;
        if (!ownerLive(e->owner, e->ownerHandle)) {
            e->cancelled = true;
            invokesDirty_ = true;
            continue;
        }
        if (e->frame >= frame || clock_.time < e->due - kTimeEpsilon) continue;
        if (e->rate > 0) {
            e->due += e->rate;
            // A repeating call runs at most once a frame; a long stall does not replay it.
            if (e->due < clock_.time - kTimeEpsilon) e->due = clock_.time + e->rate;
            e->frame = frame;
        } else {
            e->cancelled = true;
            invokesDirty_ = true;
        }
        e->fn();  // may invoke or cancel; entries are stable, compaction waits until the end
    }
    if (invokesDirty_) {
        std::erase_if(invokes_, [](const auto& e) { return e->cancelled; });
        invokesDirty_ = false;
    }
}

}  // namespace platform
