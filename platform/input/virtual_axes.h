#pragma once
// Named input axes that code drives: an on-screen joystick publishes its stick as two axes,
// and gameplay reads them by name without knowing where they come from.
//
//   auto axis = VirtualAxes::create("Horizontal");
//   VirtualAxes::registerAxis(axis);       // a name registered twice: logged, the first stays
//   VirtualAxes::setValue(axis, 0.5f);
//   float h = VirtualAxes::axis("Horizontal");
//
// axis(name) reads the registered axis of that name; without one it falls back to the
// desktop defaults: "Horizontal" (A/D and Left/Right), "Vertical" (S/W and Down/Up), each
// -1, 0 or 1, and "Mouse X" / "Mouse Y" (this frame's mouse movement, 0.1 per pixel).
// Main thread only. The registry is process-wide (an axis outlives scene loads until its
// owner unregisters it).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    float value() const { return value_; }
    void update(float value);  // NaN counts as 0

private:
    std::string name_;
    float value_ = 0;
};

inline constexpr const char* kHorizontalAxis = "Horizontal";
inline constexpr const char* kVerticalAxis = "Vertical";
inline constexpr const char* kMouseXAxis = "Mouse X";
inline constexpr const char* kMouseYAxis = "Mouse Y";
// Axis units per pixel of mouse movement.
inline constexpr float kMouseAxisPerPixel = 0.1f;

class VirtualAxes {
public:
    static std::shared_ptr<VirtualAxis> create(std::string name);
    // False (with a log line) when the axis is empty or its name is already registered.
    static bool registerAxis(const std::shared_ptr<VirtualAxis>& axis);
    // Removes `axis` if it is the one registered under its name (another axis of the same
    // name stays, with a log line).
    static void unregisterAxis(const std::shared_ptr<VirtualAxis>& axis);
    static void setValue(const std::shared_ptr<VirtualAxis>& axis, float value);
    static bool isRegistered(std::string_view name);
    // The registered axis of that name, or null.
    static std::shared_ptr<VirtualAxis> find(std::string_view name);

    // The registered axis's value, else the desktop default (0 for other names).
    static float axis(std::string_view name);
    // The desktop default only.
    static float desktopAxis(std::string_view name);

    // Forgets every axis (a fresh engine starts with none).
    static void clear();

private:
    static std::vector<std::shared_ptr<VirtualAxis>>& registry();
};

// The registry's operations under the names the game code uses.
inline std::shared_ptr<VirtualAxis> NewVirtualAxis(std::string name) {
    return VirtualAxes::create(std::move(name));
}
inline bool RegisterVirtualAxis(const std::shared_ptr<VirtualAxis>& axis) {
    return VirtualAxes::registerAxis(axis);
}
inline void UnregisterVirtualAxis(const std::shared_ptr<VirtualAxis>& axis) {
    VirtualAxes::unregisterAxis(axis);
}
inline void SetVirtualAxisValue(const std::shared_ptr<VirtualAxis>& axis, float value) {
    VirtualAxes::setValue(axis, value);
}

}  // namespace platform
