/*
 * Drives coroutines and delayed calls from the World's clock. Each entry sits in two places: a
 * vector that owns it and sets the running order, and a linked list that starts at its owner
 * object. Stopping or cancelling unlinks an entry at once but leaves it in the vector, because a
 * loop may be standing on it. Compaction later moves dead entries to the spare lists, from which
 * start() and invoke() take them again. Entries are held by pointer, so their addresses survive
 * growth of the vectors while callbacks add more.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/log.h"

namespace platform {

// ---- owners' lists ------------------------------------------------------------

void Scheduler::link(const Object& owner, detail::ScheduledEntry& e) {
    // New entries go in at the head, so an owner's list runs from newest to oldest. The entry must
    // not be in a list already, as its old links are overwritten.
    e.owner = &owner;
    e.ownerHandle = owner.handle();
    e.prevOfOwner = nullptr;
    e.nextOfOwner = owner.scheduled_;
    if (owner.scheduled_) owner.scheduled_->prevOfOwner = &e;
    owner.scheduled_ = &e;
}

void Scheduler::unlink(detail::ScheduledEntry& e) {
    // A cleared owner marks an entry that has already left its list, which makes a second unlink
    // harmless.
    if (!e.owner) return;
    if (e.prevOfOwner) {
        e.prevOfOwner->nextOfOwner = e.nextOfOwner;
    } else if (detail::gRegistry.alive(e.ownerHandle)) {
        e.owner->scheduled_ = e.nextOfOwner;  // the head (an owner already freed has no list to mend)
    }
    if (e.nextOfOwner) e.nextOfOwner->prevOfOwner = e.prevOfOwner;
    e.owner = nullptr;
    e.prevOfOwner = e.nextOfOwner = nullptr;
}

bool Scheduler::ownerLive(const detail::ScheduledEntry& e) const {
    // The handle is checked before the owner is read, since the pointer may refer to an object
    // that is already freed. An owner waiting to be destroyed counts as gone too.
    return e.owner && detail::gRegistry.alive(e.ownerHandle) && !e.owner->destroyPending();
}

// ---- scheduler ----------------------------------------------------------------

Scheduler::~Scheduler() {
    // Frames still suspended were released from their Routine in start(), so they have to be
    // destroyed by hand here.
    for (auto& s : routines_) {
        if (s->top) s->top.destroy();
    }
}

RoutineHandle Scheduler::start(const Object& owner, Routine routine) {
    if (!routine.valid()) return {};
    std::unique_ptr<RoutineEntry> state;
    if (!spareRoutines_.empty()) {
        state = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
    } else {
        state = std::make_unique<RoutineEntry>();
    }
    RoutineEntry& s = *state;
    // Only the coroutine half of a reused entry is reset here; link() below fills in the owner
    // half.
    static_cast<detail::RoutineState&>(s) = detail::RoutineState{};
    s.isRoutine = true;
    // Ids start at 1 and are not reused with the entry, so an old handle cannot match a later
    // routine that occupies the same entry.
    s.id = ++nextId_;
    link(owner, s);
    s.clock = &clock_;
    s.top = routine.release();
    s.leaf = s.top;
    // The promise must know its entry before the first resume, because the body runs straight
    // away.
    s.top.promise().state = &s;
    routines_.push_back(std::move(state));

    // While running is set, a body that stops itself is only marked and unlinked; the kill() below
    // then frees its frame once control is back here.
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
    unlink(s);
    if (s.running) return;  // destroyed once it suspends
    if (s.top) {
        // The handle is taken out of the entry before destroy(), so a destructor in the frame that
        // reaches kill() again finds no top and cannot destroy the frame twice.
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
    for (detail::ScheduledEntry* e = owner.scheduled_; e;) {
        if (e->isRoutine) {
            // Destroying its frames runs destructors that may stop other routines: start over
            // from the head (this one has left the list).
            kill(static_cast<RoutineEntry&>(*e));
            e = owner.scheduled_;
            continue;
        }
        e = e->nextOfOwner;
    }
}

bool Scheduler::isRunning(RoutineHandle handle) const {
    if (!handle) return false;
    for (auto& s : routines_) {
        // A routine that stopped itself reads as not running at once, even though its body has yet
        // to suspend.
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
    // Moving entries during a resume pass would shift the indices its loop uses, so compaction
    // waits until the depth is back to 0.
    if (!routinesDirty_ || resumeDepth_ > 0) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // An entry goes to the spares only when its frame is gone and its body is not on the call
        // stack. The others close up in their old order.
        if (!routines_[i]->top && !routines_[i]->running) {
            spareRoutines_.push_back(std::move(routines_[i]));
            continue;
        }
        if (kept != i) routines_[kept] = std::move(routines_[i]);
        ++kept;
    }
    routines_.resize(kept);
    routinesDirty_ = false;
}

void Scheduler::resumeDueRoutines() {
    ++resumeDepth_;
    const std::int64_t frame = clock_.frameCount;
    // The size is read afresh each time round because a resumed body may start routines, which are
    // appended.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        RoutineEntry* s = routines_[i].get();
        if (s->stopped || s->finished || !s->top) continue;
        if (!ownerLive(*s)) {
            kill(*s);
            continue;
        }
        // A routine that suspended during this frame waits for a later one, even if its wait is
        // already over.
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
                // With negate false the wait ends when the predicate returns true, with negate
                // true when it returns false. A missing predicate ends it at once.
                due = !s->pred || (s->pred() != s->negate);
                s->running = false;
                break;
        }
        // A stop made inside the predicate left the frame in place, so this second kill() destroys
        // it.
        if (s->stopped) {
            kill(*s);
            continue;
        }
        if (!due) continue;
        // The finished wait is cleared before the resume, so that a new wait set by the body is
        // not wiped afterwards.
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
    std::unique_ptr<InvokeEntry> e;
    if (!spareInvokes_.empty()) {
        e = std::move(spareInvokes_.back());
        spareInvokes_.pop_back();
    } else {
        e = std::make_unique<InvokeEntry>();
    }
    link(owner, *e);
    e->name.assign(name);  // keeps the capacity of the entry's last use
    // A negative delay counts as zero. The call still waits for a later frame, because
    // runDueInvokes() skips entries whose frame is the current one.
    e->due = clock_.time + std::max(0.0, delay);
    e->rate = rate;
    e->frame = clock_.frameCount;
    e->fn = std::move(fn);
    e->cancelled = false;
    invokes_.push_back(std::move(e));
}

// The function object is kept until compaction, since a call may cancel itself while that very
// function is running.
void Scheduler::cancel(InvokeEntry& e) {
    if (e.cancelled) return;
    e.cancelled = true;
    invokesDirty_ = true;
    unlink(e);
}

void Scheduler::cancelInvoke(const Object& owner, std::string_view name) {
    for (detail::ScheduledEntry* e = owner.scheduled_; e;) {
        // The next link is saved first because cancel() clears it. No outside code runs in
        // between, so unlike stopAll() there is no need to start over.
        detail::ScheduledEntry* next = e->nextOfOwner;
        if (!e->isRoutine) {
            auto& call = static_cast<InvokeEntry&>(*e);
            if (name.empty() || call.name == name) cancel(call);
        }
        e = next;
    }
}

bool Scheduler::isInvoking(const Object& owner, std::string_view name) const {
    for (const detail::ScheduledEntry* e = owner.scheduled_; e; e = e->nextOfOwner) {
        if (e->isRoutine) continue;
        const auto& call = static_cast<const InvokeEntry&>(*e);
        if (!call.cancelled && (name.empty() || call.name == name)) return true;
    }
    return false;
}

void Scheduler::dropOwner(const Object& owner) {
    stopAll(owner);
    cancelInvoke(owner, {});
}

void Scheduler::runDueInvokes() {
    const std::int64_t frame = clock_.frameCount;
    // The count is fixed up front, so calls added by a callback are not visited in this pass.
    const std::size_t n = invokes_.size();
    for (std::size_t i = 0; i < n; ++i) {
        InvokeEntry* e = invokes_[i].get();
        if (e->cancelled) continue;
        if (!ownerLive(*e)) {
            cancel(*e);
            continue;
        }
        if (e->frame >= frame || clock_.time < e->due - kTimeEpsilon) continue;
        if (e->rate > 0) {
            // Adding the rate to the due time avoids drift: due 5.0, rate 1 and clock 5.02 give
            // 6.0. After a stall to 8.3 the sum 6.0 is already past, so the next due time becomes
            // 9.3.
            e->due += e->rate;
            // A repeating call runs at most once a frame; a long stall does not replay it.
            if (e->due < clock_.time - kTimeEpsilon) e->due = clock_.time + e->rate;
            e->frame = frame;
        } else {
            // A one-shot call is retired before it runs, so inside its function isInvoking() no
            // longer counts it and the same name can be scheduled again.
            cancel(*e);
        }
        e->fn();  // may invoke or cancel; entries are stable, compaction waits until the end
    }
    if (invokesDirty_) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < invokes_.size(); ++i) {
            if (invokes_[i]->cancelled) {
                invokes_[i]->fn = nullptr;  // its captures go now
                spareInvokes_.push_back(std::move(invokes_[i]));
                continue;
            }
            if (kept != i) invokes_[kept] = std::move(invokes_[i]);
            ++kept;
        }
        invokes_.resize(kept);
        invokesDirty_ = false;
    }
}

}  // namespace platform
