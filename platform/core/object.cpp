/*
 * Gives each Object a slot index and generation when constructed and retires them when destroyed,
 * so a reused slot gets a different handle.
 */
#include "platform/core/object.h"

namespace platform {
namespace detail {

Registry gRegistry;

Handle Registry::add() {
    if (!free_.empty()) {
        std::uint32_t index = free_.back();
        free_.pop_back();
        return {index, generations_[index]};
    }
    generations_.push_back(1);
    return {static_cast<std::uint32_t>(generations_.size() - 1), 1};
}

void Registry::remove(Handle h) {
    // Ignoring dead handles keeps a slot from entering free_ twice and being shared by two
    // objects.
    if (!alive(h)) return;
    std::uint32_t& g = generations_[h.index];
    ++g;
    if (g == 0) g = 1;  // generation 0 means "never alive"
    free_.push_back(h.index);
}

}  // namespace detail

Object::Object() : handle_(detail::gRegistry.add()) {}
Object::~Object() {
    detail::gRegistry.remove(handle_);
}

}  // namespace platform
