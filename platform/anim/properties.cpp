/*
 * Keeps one process-wide table of colour properties and one of float properties, both keyed by
 * name. Registration checks that getter and setter are present, then inserts; lookup returns a
 * pointer into the table. Each access to a table holds the one mutex, but the lock is released
 * when a find function returns, so callers run the getter and setter unlocked.
 */
#include "platform/anim/properties.h"

#include <map>
#include <mutex>

#include "platform/log.h"

namespace platform::anim {

namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets find() take a string_view without building a std::string first.
    std::map<std::string, ColorProperty, std::less<>> colors;  // nodes never move
    std::map<std::string, FloatProperty, std::less<>> floats;
};

Registry& registry() {
    // Built on the first call, so modules can register from static initialisers in whatever order
    // those run.
    static Registry r;
    return r;
}

template <class Map, class P>
bool add(Map& map, std::string name, P property, const char* kind) {
    if (!property.get || !property.set) {
        log::error("animation {} property \"{}\" needs both a getter and a setter; not registered", kind,
                   name);
        return false;
    }
    // A taken name leaves the stored entry untouched, so pointers already handed out keep their
    // meaning.
    auto [it, inserted] = map.try_emplace(std::move(name), std::move(property));
    if (!inserted)
        log::warn("animation {} property \"{}\" is already registered; keeping the first", kind, it->first);
    return inserted;
}

}  // namespace

bool registerColorProperty(std::string name, ColorProperty property) {
    std::lock_guard lock(registry().mutex);
    return add(registry().colors, std::move(name), std::move(property), "colour");
}

bool registerFloatProperty(std::string name, FloatProperty property) {
    std::lock_guard lock(registry().mutex);
    return add(registry().floats, std::move(name), std::move(property), "float");
}

const ColorProperty* findColorProperty(std::string_view name) {
    std::lock_guard lock(registry().mutex);
    auto it = registry().colors.find(name);
    return it == registry().colors.end() ? nullptr : &it->second;
}

const FloatProperty* findFloatProperty(std::string_view name) {
    std::lock_guard lock(registry().mutex);
    auto it = registry().floats.find(name);
    return it == registry().floats.end() ? nullptr : &it->second;
}

}  // namespace platform::anim
