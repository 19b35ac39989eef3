#pragma once
// The drawable surface the app runs on: its size in pixels and the safe area (the part
// not covered by notches or rounded corners), both in bottom-left-origin pixels. The
// engine writes it when the window opens or resizes; UI, cameras and input read it.
// Headless runs use the configured size (1280x720 unless a test asks otherwise).

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace platform {

struct SafeArea {
    glm::vec2 position{0, 0};  // bottom-left corner, pixels
    glm::vec2 size{0, 0};
};

class Display {
public:
    static glm::ivec2 size() { return size_; }
    static int width() { return size_.x; }
    static int height() { return size_.y; }
    // The safe area; the whole surface unless an override was set.
    static SafeArea safeArea() {
        if (hasSafeArea_) return safeArea_;
        return {{0, 0}, glm::vec2(size_)};
    }
    static float dpi() { return dpi_; }

    static void setSize(glm::ivec2 size) {
        size_ = size;
        ++version_;
    }
    // Desktop windows have no notch; tests and the `--safe-area` flag set one.
    static void setSafeArea(SafeArea area) {
        safeArea_ = area;
        hasSafeArea_ = true;
        ++version_;
    }
    static void clearSafeArea() {
        hasSafeArea_ = false;
        ++version_;
    }
    static void setDpi(float dpi) { dpi_ = dpi; }
    // Bumped on every change, so readers can cache layouts.
    static unsigned version() { return version_; }

private:
    static inline glm::ivec2 size_{1280, 720};
    static inline SafeArea safeArea_{};
    static inline bool hasSafeArea_ = false;
    static inline float dpi_ = 96.0f;
    static inline unsigned version_ = 1;
};

}  // namespace platform
