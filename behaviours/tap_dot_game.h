#pragma once
// The ten-second tap-dot game in one component: a dot drifts over the whole screen along a
// noise path, every press on the collider of the object that carries the component scores
// a point, and after `gameTime` seconds of game time the dot is hidden. Nothing restarts it
// but loading the scene again; presses keep counting after the end.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace behaviours {

class WanderingDotTapGame : public platform::Component {
public:
    float gameTime = 10;  // seconds of game time
    int score = 0;        // presses since the first frame
    platform::Ref<platform::GameObject> dot;

    // Where the dot is at game clock `t` on a screen of width x height pixels: (N(t, 0) x
    // width, N(0, t) x height, 0). World units are pixels: the dot belongs under a camera that
    // shows one unit per pixel.
    static glm::vec3 dotPosition(double t, float width, float height);
    // N: smooth 2D Perlin noise of 0..1. Plain gradient noise is 0.5 on every lattice line
    // and rarely leaves the middle half, so sampled along an axis it would bring the dot back
    // to the screen's centre every second; this one is sampled off the lattice, in two
    // octaves, and stretched to reach the edges.
    static float noise(float x, float y);

    // Seconds of game time left (gameTime until the first frame, 0 once over).
    float timeLeft() const;
    bool over() const { return over_; }

    void onMouseDown() override;

protected:
    void start() override;
    void update() override;

private:
    platform::Routine endAfterGameTime();

    double startedAt_ = 0;
    bool started_ = false;
    bool over_ = false;
    bool warned_ = false;
};

}  // namespace behaviours
