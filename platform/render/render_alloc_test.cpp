// A steady frame of drawing must not touch the heap: once the lists have grown to the
// scene's size, building and recording every camera's draw list and simulating particles
// allocate nothing. Counts every operator new in this binary while a flag is up.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/null_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/testing/allocation_counter.h"
#include "platform/testing/harness.h"

namespace {
using platform::testing::allocs::allocations;
using platform::testing::allocs::counting;
}  // namespace

namespace platform::render {
namespace {

TEST(RenderAllocations, SteadyFramesAllocateNothing) {
    testing::Harness h;
    std::vector<ParticleSystem*> systems;
    h.loadBuilt("T", [&](SceneBuilder& s) {
        auto& cam = s.object("Main Camera").at({0, 0, -20});
        cam.setTag(kMainCameraTag);
        cam.add<Camera>();
        s.object("Second").at({0, 0, -30}).add<Camera>().rect = {0, 0, 0.3f, 0.3f};
        auto glass = Material::create("Transparent");
        for (int i = 0; i < 200; ++i) {
            auto& r = s.object("m").at({float(i % 20) - 10, float(i / 20) - 5, 0}).add<MeshRenderer>();
            r.mesh = Mesh::primitive(i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere);
            if (i % 3 == 0) r.sharedMaterial = glass;
        }
        auto tex = Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255));
        for (int i = 0; i < 20; ++i)
            s.object("sprite").at({float(i) - 10, 6, -1}).add<SpriteRenderer>().sprite =
                Sprite::create(tex, "s", 4);
        auto& line = s.object("line").add<LineRenderer>();
        line.positions = {{-5, -6, 0}, {0, -7, 0}, {5, -6, 0}};
        for (int i = 0; i < 4; ++i) {
            auto& p = s.object("fx").at({float(i) * 3 - 6, 0, -2}).add<ParticleSystem>();
            p.rateOverTime = 200;
            p.startLifetime = 1;
            systems.push_back(&p);
        }
    });
    NullRenderer* null = h.engine().backend<NullRenderer>();
    ASSERT_NE(null, nullptr);
    h.step(90);  // grown to the steady particle count and list sizes
    long total = 0;
    for (int f = 0; f < 30; ++f) {
        allocations = 0;
        counting = true;
        for (ParticleSystem* p : systems) p->simulate(1 / 60.0f);
        null->render();
        counting = false;
        total += allocations;
    }
    EXPECT_EQ(total, 0);
    EXPECT_GT(null->drawCount(), 200);
}

}  // namespace
}  // namespace platform::render
