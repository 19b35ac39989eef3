#pragma once
// Scene-data events: lists of listeners that the scene builder (or other code) fills and a
// component raises.
//
//   button.onClick.add(manager, &SmashUIManager::UIButton_PlayButton);  // owned by manager
//   toggle.onValueChanged.add(ui, [](Ui& u, bool on) { u.setMusic(on); });
//   splash.OnAcceptPolicy.add([] { log::info("accepted"); });           // owned by nobody
//
// Owned listeners (add(owner, fn)) are the safe default for scene builders: from the moment
// the owner is destroyed the listener is skipped, and the next raise drops it, so a handler
// never runs on a freed component. fn is called as bind() describes (core/bind.h): a member
// function of the owner or a lambda taking the owner first, with or without the event's
// arguments. A listener owned by nobody stays until remove() or clear(): it must capture
// only what outlives the event.
//
// During a raise listeners may add and remove listeners: removals take effect at once (a
// removed listener is not called later in the same raise), additions are called from the
// next raise on.

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/core/bind.h"
#include "platform/core/object.h"

namespace platform {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    // A listener owned by nobody. Returns its id for remove().
    Id add(Listener fn) { return push(std::move(fn), nullptr); }

    // A listener owned by `owner` (a component or a game object): skipped once the owner
    // is destroyed, dropped at the next raise.
    template <class Owner, class F>
    requires std::derived_from<Owner, Object> Id add(Owner& owner, F fn) {
        Owner* raw = &owner;  // only called while the owner takes callbacks
        return push([raw, fn = std::move(fn)](
                        Args... args) mutable { detail::callBound(fn, *raw, std::forward<Args>(args)...); },
                    raw);
    }

    // Removes one listener by the id add() returned; unknown ids are ignored.
    void remove(Id id) {
        for (auto* list : {&listeners_, &added_}) {
            for (auto& l : *list) {
                if (l.id == id) {
                    l.id = 0;
                    dirty_ = true;
                }
            }
        }
        compact();
    }
    void clear() {
        for (auto& l : listeners_) l.id = 0;
        added_.clear();
        dirty_ = true;
        compact();
    }
    // Listeners that would still be called (owned ones whose owner is gone do not count).
    [[nodiscard]] std::size_t count() const {
        std::size_t n = 0;
        for (auto* list : {&listeners_, &added_})
            for (auto& l : *list) n += l.id != 0 && live(l);
        return n;
    }

    // Calls every listener in the order they were added.
    void invoke(Args... args) {
        ++raising_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entry& e = listeners_[i];
            // A listener removed during this raise is skipped from then on.
            if (e.id == 0) continue;
            if (!live(e)) {
                e.id = 0;
                dirty_ = true;
                continue;
            }
            // Additions wait in added_ and removals only clear ids: `e` stays put while it runs.
            if (e.fn) e.fn(args...);
        }
        --raising_;
        compact();
    }
    void operator()(Args... args) { invoke(args...); }

private:
    struct Entry {
        Id id;
        Listener fn;
        Ref<Object> owner;  // empty handle: owned by nobody
        bool owned;
    };
    static bool live(const Entry& e) { return !e.owned || detail::takesCallbacks(e.owner.get()); }
    Id push(Listener fn, Object* owner) {
        Id id = ++nextId_;
        // While raising, the list must not reallocate under the running listener.
        (raising_ > 0 ? added_ : listeners_)
            .push_back({id, std::move(fn), Ref<Object>(owner), owner != nullptr});
        return id;
    }
    void compact() {
        if (raising_ > 0) return;
        if (!added_.empty()) {
            for (auto& e : added_) listeners_.push_back(std::move(e));
            added_.clear();
        }
        if (!dirty_) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.id == 0; });
        dirty_ = false;
    }
    std::vector<Entry> listeners_;
    std::vector<Entry> added_;
    Id nextId_ = 0;
    int raising_ = 0;
    bool dirty_ = false;
};

}  // namespace platform
