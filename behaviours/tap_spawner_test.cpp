// The tap spawner: one copy per press, on the z = 0 plane.
#include <gtest/gtest.h>

#include "behaviours/tap_spawner.h"
#include "behaviours/test_scenes.h"

namespace behaviours {
namespace {

namespace pf = platform;
using pf::testing::Harness;
using testing::mainCamera;

int copies(Harness& h, std::vector<glm::vec3>* where = nullptr) {
    int n = 0;
    for (pf::GameObject* g : h.world().activeScene().rootObjects()) {
        if (g->name() != "Star" || g->destroyPending()) continue;
        ++n;
        if (where) where->push_back(g->transform().position());
    }
    return n;
}

TEST(TapSpawner, OneCopyPerPressAtDepthZero) {
    for (bool orthographic : {true, false}) {
        SCOPED_TRACE(orthographic);
        Harness h;
        h.loadBuilt("Sky", [&](pf::SceneBuilder& b) {
            mainCamera(b, {3, 2, -10}, orthographic, 5);
            b.object("Spawner").add<TapSpawner>().Spawner = pf::Prefab{"Star", [](pf::GameObject&) {}};
        });
        h.step();
        h.tap({640, 360});
        h.press({100, 600});
        h.step(20);  // held: still one copy for that press
        h.release({100, 600});
        h.step();
        std::vector<glm::vec3> at;
        ASSERT_EQ(copies(h, &at), 2);
        for (glm::vec3 p : at) EXPECT_EQ(p.z, 0.f);
        // A perspective camera's screen point at depth 0 is the camera itself; the spawner
        // is meant for orthographic views, where the copy lands under the pointer.
        if (!orthographic) continue;
        EXPECT_NEAR(at[0].x, 3, 1e-4f) << "the screen centre is under the camera";
        EXPECT_NEAR(at[0].y, 2, 1e-4f);
        EXPECT_LT(at[1].x, 3);
        EXPECT_GT(at[1].y, 2);
    }
}

TEST(TapSpawner, MissingTemplateOrCameraSpawnsNothingAndSaysSo) {
    Harness h;
    h.loadBuilt("Sky", [](pf::SceneBuilder& b) {
        b.object("No template").add<TapSpawner>();
        b.object("No camera").add<TapSpawner>().Spawner = pf::Prefab{"Star", [](pf::GameObject&) {}};
    });
    h.tap({640, 360});
    EXPECT_EQ(copies(h), 0);
    EXPECT_TRUE(h.logged("no template to spawn"));
    EXPECT_TRUE(h.logged("no main camera"));
}

}  // namespace
}  // namespace behaviours
