// Dispatch and teardown at scale: which components a phase calls as their state changes,
// routines and delayed calls that belong to their owner only, and steady frames that
// allocate nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/testing/allocation_counter.h"

namespace platform {
namespace {

using testing::allocs::allocations;
using testing::allocs::counting;

class Counter : public Component {
public:
    int updates = 0, fixed = 0, late = 0;

protected:
    void update() override { ++updates; }
    void fixedUpdate() override { ++fixed; }
    void lateUpdate() override { ++late; }
};

class Marker : public Component {};

// Every change of started, enabled, active in hierarchy and destroy pending is seen by the
// very next phase, including changes made by an earlier member in the same phase.
TEST(Dispatch, APhaseCallsExactlyTheRunnableMembers) {
    struct Case {
        const char* what;
        std::function<void(World&, GameObject& parent, GameObject& child, Counter&)> change;
        bool updatesAfter;
    };
    const std::vector<Case> cases = {
        {"untouched", [](World&, GameObject&, GameObject&, Counter&) {}, true},
        {"disabled", [](World&, GameObject&, GameObject&, Counter& c) { c.setEnabled(false); }, false},
        {"disabled and enabled",
         [](World&, GameObject&, GameObject&, Counter& c) {
             c.setEnabled(false);
             c.setEnabled(true);
         },
         true},
        {"parent deactivated", [](World&, GameObject& p, GameObject&, Counter&) { p.setActive(false); },
         false},
        {"parent off and on",
         [](World&, GameObject& p, GameObject&, Counter&) {
             p.setActive(false);
             p.setActive(true);
         },
         true},
        {"re-parented under an inactive object",
         [](World& w, GameObject&, GameObject& ch, Counter&) {
             GameObject& off = w.createObject(w.activeScene(), "Off");
             off.setActive(false);
             ch.transform().setParent(&off.transform());
         },
         false},
        {"its object destroyed", [](World& w, GameObject&, GameObject& ch, Counter&) { w.destroy(ch); },
         false},
        {"the component destroyed", [](World& w, GameObject&, GameObject&, Counter& c) { w.destroy(c); },
         false},
        {"the parent destroyed", [](World& w, GameObject& p, GameObject&, Counter&) { w.destroy(p); }, false},
    };
    for (const Case& k : cases) {
        World w;
        GameObject& parent = w.createObject(w.activeScene(), "Parent");
        GameObject& child = w.createObject(w.activeScene(), "Child", &parent.transform());
        child.addComponent<Marker>();
        Counter& c = *child.addComponent<Counter>();
        w.step(0.02);
        ASSERT_EQ(c.updates, 1) << k.what;
        k.change(w, parent, child, c);
        const int before = c.updates;
        if (k.updatesAfter) {
            w.step(0.02);
            EXPECT_EQ(c.updates, before + 1) << k.what;
            EXPECT_EQ(c.late, before + 1) << k.what;
        } else {
            // Until the sweep the object still exists: run the phases directly by a frame of
            // a sibling that reads the counter during update (a destroyed one is freed).
            struct Reader : Component {
                Counter* target;
                int seen = -1;
                void update() override { seen = target->updates; }
            };
            GameObject& r = w.createObject(w.activeScene(), "Reader");
            auto& reader = *r.addComponent<Reader>();
            reader.target = &c;
            w.step(0.02);  // the reader starts and reads in this frame, before any sweep
            EXPECT_EQ(reader.seen, before) << k.what << ": a non-runnable member was called";
        }
    }
}

// A member earlier in the phase switching a later one off is honoured in the same pass.
TEST(Dispatch, AnEarlierMemberSwitchingALaterOneOffIsHonouredAtOnce) {
    struct Switcher : Component {
        Component* victim = nullptr;
        GameObject* victimObject = nullptr;
        int mode = 0;
        void update() override {
            if (mode == 0) victim->setEnabled(false);
            if (mode == 1) victimObject->setActive(false);
            if (mode == 2) platform::destroy(*victimObject);
        }
    };
    for (int mode = 0; mode < 3; ++mode) {
        World w;
        auto& s = *w.createObject(w.activeScene(), "S").addComponent<Switcher>();
        GameObject& vo = w.createObject(w.activeScene(), "V");
        auto& v = *vo.addComponent<Counter>();
        s.victim = &v;
        s.victimObject = &vo;
        s.mode = 3;  // idle for the first frame (the starts)
        w.step(0.02);
        const int before = v.updates;
        s.mode = mode;
        w.step(0.02);
        if (mode < 2) EXPECT_EQ(v.updates, before) << "mode " << mode;
        // mode 2: v is freed at the sweep; no call in between was possible to check but
        // none crashed either.
    }
}

// Each owner's routines and delayed calls go with it alone, whatever else is scheduled.
TEST(Dispatch, RoutinesAndDelayedCallsBelongToTheirOwnerOnly) {
    struct Busy : Component {
        int resumes = 0, calls = 0;
        Routine loop() {
            for (;;) {
                ++resumes;
                co_await nextFrame();
            }
        }
        void start() override {
            startRoutine(loop());
            invokeRepeating("tick", 0, 0.01, [this] { ++calls; });
            invoke("never", 100, [] {});
        }
    };
    World w;
    std::vector<Busy*> all;
    for (int i = 0; i < 50; ++i) all.push_back(w.createObject(w.activeScene(), "B").addComponent<Busy>());
    w.step(0.02);
    w.step(0.02);
    for (int i = 0; i < 50; i += 2) w.destroy(all[static_cast<std::size_t>(i)]->gameObject());
    all[1]->cancelInvoke("tick");
    all[3]->stopAllRoutines();
    w.step(0.02);  // the destroyed half is freed at this frame's end
    std::vector<int> resumes, calls;
    for (int i = 1; i < 50; i += 2) {
        resumes.push_back(all[static_cast<std::size_t>(i)]->resumes);
        calls.push_back(all[static_cast<std::size_t>(i)]->calls);
    }
    w.step(0.02);
    for (int k = 0, i = 1; i < 50; i += 2, ++k) {
        Busy& b = *all[static_cast<std::size_t>(i)];
        EXPECT_EQ(b.resumes, resumes[static_cast<std::size_t>(k)] + (i == 3 ? 0 : 1)) << i;
        EXPECT_EQ(b.calls, calls[static_cast<std::size_t>(k)] + (i == 1 ? 0 : 1)) << i;
        EXPECT_EQ(b.isInvoking("tick"), i != 1) << i;
        EXPECT_TRUE(b.isInvoking("never")) << i;
        EXPECT_TRUE(b.isInvoking()) << i;
    }
    EXPECT_EQ(w.scheduler().routineCount(), 24u);  // 25 survivors, one stopped
}

// Frames of updating components, and a game that keeps starting and cancelling delayed
// calls with long names (pooled effects returning themselves), allocate nothing once warm.
TEST(Dispatch, SteadyFramesWithDelayedCallsDoNotTouchTheHeap) {
    struct Returner : Component {
        int returned = 0;
        void update() override {
            cancelInvoke("ReturnToThePoolWhenDone");
            invoke("ReturnToThePoolWhenDone", 0.05, [this] { ++returned; });
        }
    };
    struct Once : Component {
        int n = 0;
        void update() override {
            if (n++ % 4 == 0) invoke("AnotherLongDelayedCallName", 0.03, [this] { ++n; });
        }
    };
    World w;
    for (int i = 0; i < 100; ++i) {
        GameObject& g = w.createObject(w.activeScene(), "G");
        g.addComponent<Counter>();
        g.addComponent<Marker>();
        g.addComponent<Returner>();
        g.addComponent<Once>();
    }
    for (int i = 0; i < 30; ++i) w.step(1.0 / 60.0);
    allocations = 0;
    counting = true;
    for (int i = 0; i < 120; ++i) w.step(1.0 / 60.0);
    counting = false;
    EXPECT_EQ(allocations, 0);
}

// Unloading a scene of many objects, each with a routine, frees everything and leaves
// the persistent scene's objects and routines alone.
TEST(Dispatch, UnloadingManyObjectsWithRoutinesLeavesTheRestRunning) {
    struct Sleeper : Component {
        Routine nap() { co_await wait(3600); }
        void start() override { startRoutine(nap()); }
    };
    World w;
    w.scenes().setBuildList({{"Full",
                              [](SceneBuilder& b) {
                                  for (int i = 0; i < 3000; ++i) {
                                      GameObject& g = b.object("O");
                                      g.add<Sleeper>();
                                      g.child("Kid").add<Counter>();
                                  }
                              }},
                             {"Empty", [](SceneBuilder&) {}}});
    w.scenes().loadNow(0);
    GameObject& keeper = w.createObject(w.activeScene(), "Keeper");
    keeper.addComponent<Sleeper>();
    auto& counter = *keeper.addComponent<Counter>();
    w.dontDestroyOnLoad(keeper);
    w.step(0.02);
    EXPECT_EQ(w.scheduler().routineCount(), 3001u);
    w.scenes().loadNow(1);
    EXPECT_EQ(w.objectCount(), 1u);
    EXPECT_EQ(w.scheduler().routineCount(), 1u);
    const int before = counter.updates;
    w.step(0.02);
    EXPECT_EQ(counter.updates, before + 1);
    EXPECT_TRUE(w.activeScene().rootObjects().empty());
}

// Physics calls a component's contact callbacks only when its type overrides them, so
// the detection must see overrides of any access, inherited ones included.
struct EntersOnly : Component {
    void onCollisionEnter(const Collision&) override {}
};
struct ProtectedTrigger : Component {
protected:
    void onTriggerStay(Collider&) override {}
};
struct InheritsEnter : EntersOnly {
    void onCollisionExit(const Collision&) override {}
};
struct FinalAll final : Component {
    void onTriggerExit(Collider&) override {}
};

TEST(Dispatch, ContactCallbacksAreReadFromTheType) {
    World w;
    GameObject& g = w.createObject(w.activeScene(), "G");
    EXPECT_EQ(g.contactCallbacks(), 0u) << "a transform takes no contact";
    EXPECT_EQ(g.addComponent<Marker>()->contactCallbacks(), 0u);
    EXPECT_EQ(g.addComponent<EntersOnly>()->contactCallbacks(), Component::kCollisionEnter);
    EXPECT_EQ(g.addComponent<ProtectedTrigger>()->contactCallbacks(), Component::kTriggerStay);
    EXPECT_EQ(g.addComponent<InheritsEnter>()->contactCallbacks(),
              Component::kCollisionEnter | Component::kCollisionExit);
    EXPECT_EQ(g.addComponent<FinalAll>()->contactCallbacks(), Component::kTriggerExit);
    EXPECT_EQ(g.contactCallbacks(), Component::kCollisionEnter | Component::kCollisionExit |
                                        Component::kTriggerStay | Component::kTriggerExit);
    // Destroying a component takes its callbacks off the object.
    w.destroy(*g.getComponent<ProtectedTrigger>());
    w.step(0.02);
    EXPECT_EQ(g.contactCallbacks(),
              Component::kCollisionEnter | Component::kCollisionExit | Component::kTriggerExit);
}

}  // namespace
}  // namespace platform
