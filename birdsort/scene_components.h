#pragma once
// Small components the bird-sort scenes attach around the board.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform::render {
class SpriteRenderer;
}

namespace birdsort {

// Shows the pointing-hand hint at level start and hides it 4 s (game time) later.
class TutorialHandHint : public platform::Component {
public:
    platform::Ref<platform::GameObject> finger;

protected:
    void start() override;

private:
    platform::Routine hideLater();
};

// Leaves a start scene: 1 s (game time) after it starts, loads `sceneName` at once.
class DelayedSceneLoader : public platform::Component {
public:
    std::string sceneName;
    // Carried by the scene; nothing reads them.
    platform::Ref<platform::GameObject> loadingPanel;
    platform::Ref<platform::GameObject> loadingBar;

    platform::Routine LoadScene();

protected:
    void start() override;
};

// Holds a bird sprite and hides it when it wakes; the first instance is TDPATH.
class WayPointManager2D : public platform::Component {
public:
    static platform::Ref<WayPointManager2D> TDPATH;
    platform::Ref<platform::render::SpriteRenderer> birds;

protected:
    void awake() override;
};

// Keeps a UI panel over the screen's safe area (clear of notches and system bars): every
// frame its anchors follow the safe rectangle; a 0x0 screen leaves them as they were.
class SafeAreaPanel : public platform::Component {
protected:
    void update() override;
};

// Holds a bird sprite for the scene; no behaviour of its own.
class BirdSpriteHolder : public platform::Component {
public:
    platform::Ref<platform::render::SpriteRenderer> birdAnimation;
};

}  // namespace birdsort
