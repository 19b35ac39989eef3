// The small scene components: the tutorial hint's timing, the delayed loader and the bird
// sprite holders.

#include <gtest/gtest.h>

#include "birdsort/scene_components.h"
#include "platform/render/sprite_renderer.h"
#include "platform/testing/harness.h"

namespace birdsort {
namespace {

TEST(BirdSortSceneComponents, HintHidesFourSecondsAfterTheStart) {
    platform::testing::Harness h;
    h.loadBuilt("Hint", [](platform::SceneBuilder& b) {
        auto& finger = b.object("Finger");
        b.object("Tutorial").add<TutorialHandHint>().finger = &finger;
    });
    platform::GameObject* finger = h.find("Finger");
    ASSERT_NE(finger, nullptr);
    h.step(240);  // the first frame starts the wait; 4 s later is frame 241
    EXPECT_TRUE(finger->activeSelf());
    h.step(1);
    EXPECT_FALSE(finger->activeSelf());
}

TEST(BirdSortSceneComponents, LoaderOpensItsSceneAfterOneSecondAtOnce) {
    // Next has to be in the build list as well, because the loader opens it by name through the
    // scene manager.
    platform::testing::Harness h({.buildList = {{"Start",
                                                 [](platform::SceneBuilder& b) {
                                                     b.object("Loader").add<DelayedSceneLoader>().sceneName =
                                                         "Next";
                                                 }},
                                                {"Next", [](platform::SceneBuilder&) {}}}});
    ASSERT_TRUE(h.load("Start"));
    // A step is 1/60 s. Frame 1 starts the 1 s wait, so after 60 frames it is still running and
    // frame 61 ends it.
    h.step(60);
    EXPECT_EQ(h.activeSceneName(), "Start");
    h.step(1);
    EXPECT_EQ(h.activeSceneName(), "Next");

    // No sceneName is set here, so the loader warns after its wait and returns before loadScene;
    // 1.5 s is well past that 1 s wait.
    h.loadBuilt("Nowhere", [](platform::SceneBuilder& b) { b.object("Loader").add<DelayedSceneLoader>(); });
    h.stepSeconds(1.5);
    EXPECT_EQ(h.activeSceneName(), "Nowhere");
    EXPECT_TRUE(h.logged("the loader has no scene to open"));
}

TEST(BirdSortSceneComponents, EveryWayPointManagerHidesItsSpriteOnlyTheFirstTakesThePath) {
    platform::testing::Harness h;
    h.loadBuilt("Paths", [](platform::SceneBuilder& b) {
        // First is built before Second, so its awake claims TDPATH and the Keep policy leaves
        // Second's claim without effect.
        for (const char* name : {"First", "Second"}) {
            auto& g = b.object(name);
            g.add<WayPointManager2D>().birds = &g.child("Bird").add<platform::render::SpriteRenderer>();
        }
    });
    auto* first = h.component<WayPointManager2D>("First");
    auto* second = h.component<WayPointManager2D>("Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(WayPointManager2D::TDPATH.get(), first);
    EXPECT_EQ(first->birds->transform().localScale(), glm::vec3(0));
    // Second loses the claim, yet its awake goes on to scale its bird to zero.
    EXPECT_EQ(second->birds->transform().localScale(), glm::vec3(0));
}

}  // namespace
}  // namespace birdsort
