#pragma once
// Scene-data events: lists of listeners that the scene builder (or other code) fills
// and a component raises. Listeners may add or remove listeners while the event is
// being raised: removals take effect at once, additions are called from the next raise.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;
    using Id = std::uint64_t;

    Id add(Listener fn) {
        Id id = ++nextId_;
        // While raising, the list must not reallocate under the running listener.
        (raising_ > 0 ? added_ : listeners_).push_back({id, std::move(fn)});
        return id;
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
    std::size_t count() const {
        std::size_t n = 0;
        for (auto* list : {&listeners_, &added_})
            for (auto& l : *list) n += l.id != 0;
        return n;
    }

    // Calls every listener in the order they were added.
    void invoke(Args... args) {
        ++raising_;
        const std::size_t n = listeners_.size();
        for (std::size_t i = 0; i < n; ++i) {
            // A listener removed during this raise is skipped from then on.
            if (listeners_[i].id != 0 && listeners_[i].fn) listeners_[i].fn(args...);
        }
        --raising_;
        compact();
    }
    void operator()(Args... args) { invoke(args...); }

private:
    struct Entry {
        Id id;
        Listener fn;
    };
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
