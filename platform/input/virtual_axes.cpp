/*
 * Keeps a process-wide list of named axes and answers reads by name: a registered axis wins,
 * otherwise the value is worked out from the current keyboard or mouse state. Adding and removing
 * both match by name first and then by pointer identity, which keeps names unique in the list.
 * Setting a value writes to the axis object itself, so it works whether or not that axis is
 * registered.
 */
#include "platform/input/virtual_axes.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/log.h"

namespace platform {

void VirtualAxis::update(float value) {
    // Only NaN is replaced; infinities and values beyond -1 to 1 are stored as given.
    value_ = std::isnan(value) ? 0.0f : value;
}

std::vector<std::shared_ptr<VirtualAxis>>& VirtualAxes::registry() {
    static std::vector<std::shared_ptr<VirtualAxis>> axes;
    return axes;
}

std::shared_ptr<VirtualAxis> VirtualAxes::create(std::string name) {
    return std::make_shared<VirtualAxis>(std::move(name));
}

bool VirtualAxes::registerAxis(const std::shared_ptr<VirtualAxis>& axis) {
    if (!axis) {
        log::warn("virtual axes: registering an empty axis; ignored");
        return false;
    }
    if (auto existing = find(axis->name())) {
        // Registering the same object twice is silent but still returns false; only a different
        // object under a taken name is logged.
        if (existing != axis)
            log::warn("virtual axes: \"{}\" is already registered; keeping the first", axis->name());
        return false;
    }
    registry().push_back(axis);
    return true;
}

void VirtualAxes::unregisterAxis(const std::shared_ptr<VirtualAxis>& axis) {
    if (!axis) return;
    auto& axes = registry();
    for (auto it = axes.begin(); it != axes.end(); ++it) {
        if ((*it)->name() != axis->name()) continue;
        if (*it != axis) {
            log::warn("virtual axes: \"{}\" is registered by another owner; left registered", axis->name());
            return;
        }
        // The erase invalidates the iterator, so the loop must end here; names are unique, so no
        // later entry could match.
        axes.erase(it);
        return;
    }
}

void VirtualAxes::setValue(const std::shared_ptr<VirtualAxis>& axis, float value) {
    if (axis) axis->update(value);
}

std::shared_ptr<VirtualAxis> VirtualAxes::find(std::string_view name) {
    for (auto& a : registry())
        if (a->name() == name) return a;
    return nullptr;
}

bool VirtualAxes::isRegistered(std::string_view name) {
    return find(name) != nullptr;
}

float VirtualAxes::axis(std::string_view name) {
    // A registered axis hides the keyboard and mouse even while its value is 0.
    if (auto a = find(name)) return a->value();
    return desktopAxis(name);
}

float VirtualAxes::desktopAxis(std::string_view name) {
    auto pair = [](Key plus, Key plusAlt, Key minus, Key minusAlt) {
        // Two keys for one direction count once: D with Right gives 1, not 2.
        float v = 0;
        if (Input::getKey(plus) || Input::getKey(plusAlt)) v += 1;
        if (Input::getKey(minus) || Input::getKey(minusAlt)) v -= 1;
        return v;
    };
    if (name == kHorizontalAxis) return pair(Key::D, Key::Right, Key::A, Key::Left);
    if (name == kVerticalAxis) return pair(Key::W, Key::Up, Key::S, Key::Down);
    if (name == kMouseXAxis) return Input::mouseDelta().x * kMouseAxisPerPixel;
    if (name == kMouseYAxis) return Input::mouseDelta().y * kMouseAxisPerPixel;
    return 0;
}

void VirtualAxes::clear() {
    registry().clear();
}

}  // namespace platform
