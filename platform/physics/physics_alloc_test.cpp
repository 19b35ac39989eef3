// Physics steps, event dispatch, queries and controller moves must not touch the heap
// once a scene has settled into its usual load. Counts every operator new in this
// binary while a flag is up (Bullet's own pools use malloc and are not counted).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>

#include "platform/core/world.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "platform/testing/allocation_counter.h"

namespace {
using platform::testing::allocs::allocations;
using platform::testing::allocs::counting;
}  // namespace

namespace platform {
namespace {

class Listener : public Component {
public:
    int touches = 0;
    void onCollisionStay(const Collision& c) override { touches += c.contactCount(); }
    void onTriggerStay(Collider&) override { ++touches; }
};

TEST(PhysicsAllocations, SteadyStateFramesAllocateNothing) {
    World world;
    GameObject& floor = world.createObject(world.activeScene(), "Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>()->setSize({30, 1, 30});
    GameObject& zone = world.createObject(world.activeScene(), "Zone");
    zone.transform().setPosition({0, 1, 0});
    auto* zc = zone.addComponent<BoxCollider>();
    zc->setSize({30, 2, 30});
    zc->setIsTrigger(true);
    for (int i = 0; i < 40; ++i) {
        GameObject& g = world.createObject(world.activeScene(), "Body");
        g.transform().setPosition({(i % 8) * 1.5f - 6, 0.6f + (i / 8) * 1.2f, 0});
        if (i % 2)
            g.addComponent<SphereCollider>();
        else
            g.addComponent<BoxCollider>();
        g.addComponent<Rigidbody>();
        g.addComponent<Listener>();
    }
    GameObject& player = world.createObject(world.activeScene(), "Player");
    player.transform().setPosition({0, 0.01f, 8});
    auto* cc = player.addComponent<CharacterController>();
    cc->setCenter({0, 1, 0});

    // Each part of a frame counted on its own, so a failure names the culprit.
    struct Part {
        const char* name;
        std::function<void(int)> run;
        long allocations = 0;
    };
    Part parts[] = {
        {"step (physics, events)", [&](int) { world.step(0.02); }},
        {"controller move",
         [&](int i) {
             cc->simpleMove({i % 100 < 50 ? 1.0f : -1.0f, 0, 0});
         }},
        {"raycast",
         [&](int) {
             (void)Physics::raycast({0, 5, -5}, {0, -1, 1});
         }},
        {"sphere cast",
         [&](int) {
             (void)Physics::sphereCast({0, 5, -5}, 0.3f, {0, -1, 1});
         }},
        {"check sphere",
         [&](int) {
             (void)Physics::checkSphere({0, 0.5f, 0}, 1);
         }},
        {"2D point",
         [&](int) {
             (void)Physics::overlapPoint2D({0, 0});
         }},
    };
    for (int i = 0; i < 400; ++i)  // settle and grow every buffer
        for (Part& p : parts) p.run(i);
    for (int i = 400; i < 500; ++i)
        for (Part& p : parts) {
            allocations = 0;
            counting = true;
            p.run(i);
            counting = false;
            p.allocations += allocations;
        }
    for (const Part& p : parts) EXPECT_EQ(p.allocations, 0) << p.name;
}

}  // namespace
}  // namespace platform
