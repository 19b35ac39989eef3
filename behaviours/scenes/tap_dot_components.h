#pragma once
// The tap-dot scene's own components: the camera that shows one world unit per screen
// pixel, the HUD that shows the score and the time left, and the ring a press sends out.

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace platform::render {
class Camera;
class SpriteRenderer;
}  // namespace platform::render
namespace platform::ui {
class Text;
}

namespace behaviours {
class WanderingDotTapGame;
}

namespace behaviours::scenes {

// Keeps the orthographic camera on its object at one world unit per screen pixel, with
// world (0, 0) at the bottom-left pixel, following every resize.
class PixelCamera : public platform::Component {
public:
    // In front of the z = 0 plane the game plays on, and clear of every touch target on it
    // (a pointer ray that starts inside a collider does not hit it).
    static constexpr float kDistance = 500;

protected:
    void awake() override;
    void update() override;

private:
    void fit();
};

// Shows the game's score and time left, and the end panel once it is over.
class TapDotHud : public platform::Component {
public:
    platform::Ref<WanderingDotTapGame> game;
    platform::Ref<platform::ui::Text> scoreText;
    platform::Ref<platform::ui::Text> timeText;
    platform::Ref<platform::GameObject> hint;
    platform::Ref<platform::GameObject> endPanel;
    platform::Ref<platform::ui::Text> resultText;

protected:
    void update() override;

private:
    int shownScore_ = -1;
    int shownTenths_ = -1;
    bool shownOver_ = false;
};

// Every press on its object's collider sends `ripple` out from where the object is.
class TapRipple : public platform::Component {
public:
    platform::Prefab ripple;

    void onMouseDown() override;
};

// A ring that grows from `startSize` to `endSize` pixels and fades out over `lifetime`
// seconds of game time (its DestroyAfterDelay removes it).
class RippleRing : public platform::Component {
public:
    float startSize = 96;
    float endSize = 220;
    float lifetime = 0.4f;

protected:
    void start() override;
    void update() override;

private:
    platform::Ref<platform::render::SpriteRenderer> sprite_;
    float age_ = 0;
    float alpha_ = 1;
};

}  // namespace behaviours::scenes
