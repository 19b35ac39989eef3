#pragma once
// Engine modules that take part in the frame (input, physics, UI events, tweens,
// audio, rendering, the preference store) implement System and register with the
// World. Hooks run in the order of registration `order` (lower first).

namespace platform {

class Scene;

class System {
public:
    virtual ~System() = default;
    virtual void beginFrame() {}              // step 1: poll input, before posted calls
    virtual void fixedStep(double /*dt*/) {}  // step 3: after fixedUpdate, once per fixed step
    virtual void pointerEvents() {}           // step 4: UI event system, then collider pointer events
    virtual void afterRoutines() {}           // step 8: tweens
    virtual void endFrame() {}                // after the destroy sweep: audio hand-off, prefs commit
    virtual void render() {}                  // step 12
    // Frames while the engine is paused (focus lost, an ad overlay up) run only
    // beginFrame, pausedFrame and render: the game is frozen, overlays still work.
    virtual void pausedFrame(double /*realDelta*/) {}
    virtual void sceneUnloading(Scene& /*scene*/) {}  // before the scene's objects are destroyed
    virtual void sceneLoaded(Scene& /*scene*/) {}     // after it was built and woken, before the event
};

}  // namespace platform
