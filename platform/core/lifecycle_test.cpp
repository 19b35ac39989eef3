// Lifecycle order, activation, destruction and Ref behaviour, driven through the
// headless harness so the frame loop is the real one.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testing/harness.h"

using namespace platform;
using platform::testing::Harness;

namespace {

std::vector<std::string> gLog;

// Records every lifecycle call as "name.call".
class Probe : public Component {
public:
    std::string id;
    std::function<void(Probe&)> onAwake, onStart, onUpdate, onEnabled, onDisabled, onDestroyed;

protected:
    void awake() override {
        gLog.push_back(id + ".awake");
        if (onAwake) onAwake(*this);
    }
    void onEnable() override {
        gLog.push_back(id + ".enable");
        if (onEnabled) onEnabled(*this);
    }
    void start() override {
        gLog.push_back(id + ".start");
        if (onStart) onStart(*this);
    }
    void update() override {
        gLog.push_back(id + ".update");
        if (onUpdate) onUpdate(*this);
    }
    void onDisable() override {
        gLog.push_back(id + ".disable");
        if (onDisabled) onDisabled(*this);
    }
    void onDestroy() override {
        gLog.push_back(id + ".destroy");
        if (onDestroyed) onDestroyed(*this);
    }
};

Probe& probe(GameObject& g, std::string id) {
    auto& p = g.add<Probe>();
    p.id = std::move(id);
    return p;
}

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { gLog.clear(); }
    Harness h;
};

}  // namespace

TEST_F(Lifecycle, LoadedSceneWakesAllBeforeAnyStartAndStartsBeforeFirstUpdate) {
    h.loadBuilt("S", [](SceneBuilder& b) {
        auto& a = b.object("A");
        probe(a, "a1");
        probe(a, "a2");
        probe(b.object("B"), "b");
    });
    // A builder sets fields after add(): the ids above must be visible to awake, so
    // waking waits until the builder returns.
    EXPECT_EQ(gLog, (std::vector<std::string>{"a1.awake", "a1.enable", "a2.awake", "a2.enable", "b.awake",
                                              "b.enable"}));
    gLog.clear();
    h.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"a1.start", "a2.start", "b.start", "a1.update", "a2.update",
                                              "b.update"}));
}

TEST_F(Lifecycle, InactiveObjectsWakeOnFirstActivationAndParentsGateChildren) {
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    h.loadBuilt("S", [&](SceneBuilder& b) {
        parent = &b.object("P");
        child = &parent->child("C");
        probe(*child, "c");
        parent->setActive(false);
    });
    EXPECT_TRUE(gLog.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    h.step();
    EXPECT_TRUE(gLog.empty());

    parent->setActive(true);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.awake", "c.enable"}));
    h.step();
    EXPECT_EQ(gLog.back(), "c.update");

    gLog.clear();
    parent->setActive(false);
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.disable"}));
    h.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"c.disable"})) << "no update while the parent is inactive";
    parent->setActive(true);
    EXPECT_EQ(gLog.back(), "c.enable") << "awake runs only once";
}

TEST_F(Lifecycle, ObjectActivatedDuringAStartRunsItsStartBeforeItsFirstUpdate) {
    GameObject* late = nullptr;
    h.loadBuilt("S", [&](SceneBuilder& b) {
        late = &b.object("Late");
        probe(*late, "late");
        late->setActive(false);
        probe(b.object("Starter"), "starter").onStart = [&](Probe&) { late->setActive(true); };
    });
    gLog.clear();
    h.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"starter.start", "late.awake", "late.enable", "late.start",
                                              "late.update", "starter.update"}));
}

TEST_F(Lifecycle, ComponentAddedAtRunTimeWakesAtOnceAndStartsNextPass) {
    GameObject* g = nullptr;
    h.loadBuilt("S", [&](SceneBuilder& b) { g = &b.object("G"); });
    h.step();
    // awake runs inside add(), before the caller can set fields: the id is still empty.
    probe(*g, "x");
    EXPECT_EQ(gLog, (std::vector<std::string>{".awake", ".enable"}));
    h.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{".awake", ".enable", "x.start", "x.update"}));
}

TEST_F(Lifecycle, DestroyTakesEffectAtFrameEndAndCallbacksStopAtTheCall) {
    GameObject* victim = nullptr;
    Ref<GameObject> ref;
    h.loadBuilt("S", [&](SceneBuilder& b) {
        probe(b.object("Killer"), "killer").onUpdate = [&](Probe&) {
            if (victim) {
                destroy(*victim);
                EXPECT_TRUE(ref) << "the object itself lives until the frame ends";
                EXPECT_TRUE(victim->destroyPending());
                victim = nullptr;
            }
        };
        victim = &b.object("Victim");
        probe(*victim, "victim");
    });
    ref = Ref<GameObject>(victim);
    gLog.clear();
    h.step();
    EXPECT_EQ(gLog, (std::vector<std::string>{"killer.start", "victim.start", "killer.update",
                                              "victim.disable", "victim.destroy"}))
        << "the victim got no update after the destroy call";
    EXPECT_FALSE(ref);
    EXPECT_EQ(h.find("Victim"), nullptr);
}

TEST_F(Lifecycle, DuplicateDestroyedInAwakeGetsNoEnableOrStart) {
    h.loadBuilt("S", [](SceneBuilder& b) {
        probe(b.object("Dup"), "dup").onAwake = [](Probe& p) { destroy(p.gameObject()); };
    });
    h.step(2);
    EXPECT_EQ(gLog, (std::vector<std::string>{"dup.awake", "dup.destroy"}));
}

TEST_F(Lifecycle, DestroyingAndCreatingWhileDispatchingIsSafe) {
    std::vector<GameObject*> all;
    h.loadBuilt("S", [&](SceneBuilder& b) {
        for (int i = 0; i < 20; ++i) {
            auto& g = b.object(fmt::format("N{}", i));
            all.push_back(&g);
            probe(g, "n").onUpdate = [&, i](Probe& p) {
                // Every object kills the next one and spawns a fresh object.
                if (i + 1 < static_cast<int>(all.size()) && all[i + 1]) {
                    destroy(*all[i + 1]);
                    all[i + 1] = nullptr;
                }
                probe(p.gameObject().scene().createObject("Spawned"), "s");
            };
        }
    });
    h.step(3);
    EXPECT_GT(h.world().objectCount(), 0u);
}

// onEnable and onDisable alternate per component, and the last one matches whether the
// component is running, even when a callback flips the hierarchy back mid-way.
TEST_F(Lifecycle, ActivationFlippedFromInsideCallbacksKeepsEnableAndDisablePaired) {
    struct Case {
        const char* what;
        bool startActive;    // the parent before the flip
        bool hookOnDisable;  // c1's hook: in onDisable (else in onEnable)
    };
    for (Case c : {Case{"parent re-activated in a child's onDisable", true, true},
                   Case{"parent deactivated in a child's onEnable", false, false}}) {
        gLog.clear();
        GameObject* parent = nullptr;
        std::vector<Probe*> probes;
        h.loadBuilt("S", [&](SceneBuilder& b) {
            parent = &b.object("P");
            probes.push_back(&probe(*parent, "p"));
            probes.push_back(&probe(parent->child("C1"), "c1"));
            probes.push_back(&probe(parent->child("C2"), "c2"));
            parent->setActive(c.startActive);
        });
        h.step();
        bool flipped = false;
        auto flipBack = [&](Probe&) {
            if (flipped) return;
            flipped = true;
            parent->setActive(c.startActive);
        };
        (c.hookOnDisable ? probes[1]->onDisabled : probes[1]->onEnabled) = flipBack;
        parent->setActive(!c.startActive);
        ASSERT_TRUE(flipped) << c.what;
        EXPECT_EQ(parent->activeInHierarchy(), c.startActive) << c.what;
        for (Probe* p : probes) {
            std::string last;
            for (auto& line : gLog)
                if (line == p->id + ".enable" || line == p->id + ".disable") last = line;
            if (!p->gameObject().activeInHierarchy() && last.empty()) continue;  // never woken
            EXPECT_EQ(last, p->id + (p->isActiveAndEnabled() ? ".enable" : ".disable")) << c.what;
        }
        probes[1]->onEnabled = probes[1]->onDisabled = nullptr;  // the next load tears it down
    }
}

// Destroying the object from inside its own activation callbacks: the callbacks stop,
// every component that saw onEnable sees onDisable once, and the object goes.
TEST_F(Lifecycle, DestroyFromInsideEnableOrDisableEndsTheObjectCleanly) {
    struct Case {
        const char* what;
        bool inOnEnable;  // else in onDisable
        std::vector<std::string> log;
    };
    for (const Case& c :
         {Case{"in onEnable while activating", true, {"o1.awake", "o1.enable", "o1.disable", "o1.destroy"}},
          Case{"in onDisable while deactivating",
               false,
               {"o1.disable", "o2.disable", "o1.destroy", "o2.destroy"}}}) {
        GameObject* o = nullptr;
        Probe *o1 = nullptr, *o2 = nullptr;
        h.loadBuilt("S", [&](SceneBuilder& b) {
            o = &b.object("O");
            o1 = &probe(*o, "o1");
            o2 = &probe(*o, "o2");
            o->setActive(!c.inOnEnable);
        });
        h.step();
        (c.inOnEnable ? o1->onEnabled : o1->onDisabled) = [](Probe& p) { destroy(p.gameObject()); };
        Ref<GameObject> ref(o);
        gLog.clear();
        o->setActive(c.inOnEnable);
        h.step(2);
        EXPECT_EQ(gLog, c.log) << c.what;
        EXPECT_FALSE(ref) << c.what;
    }
}

// A scene builder or a template runs while waking waits; a component that is already
// awake (a persistent one) still hears at once that it was switched off or on.
TEST_F(Lifecycle, WokenComponentSwitchedInsideABuilderGetsItsCallbacksAtOnce) {
    Probe* keeper = nullptr;
    h.loadBuilt("First", [&](SceneBuilder& b) {
        auto& k = b.object("Keeper");
        keeper = &probe(k, "keeper");
        dontDestroyOnLoad(k);
    });
    h.step();
    gLog.clear();
    h.loadBuilt("Second", [&](SceneBuilder& b) {
        keeper->setEnabled(false);
        b.object("Other");
    });
    EXPECT_EQ(gLog, std::vector<std::string>{"keeper.disable"});
    instantiate(Prefab{"Thing", [&](GameObject&) { keeper->setEnabled(true); }});
    EXPECT_EQ(gLog, (std::vector<std::string>{"keeper.disable", "keeper.enable"}));
    h.step();
    EXPECT_EQ(gLog.back(), "keeper.update");
}

// Timed destroys and the destroy sweep meeting objects that are already gone, moved or
// newly made by the callbacks that run during the sweep.
TEST_F(Lifecycle, DestroySweepToleratesCallbacksThatCreateMoveAndDestroy) {
    GameObject *a = nullptr, *b = nullptr, *keeper = nullptr, *ship = nullptr, *trail = nullptr;
    Probe* timedComponent = nullptr;
    h.loadBuilt("S", [&](SceneBuilder& sb) {
        a = &sb.object("A");
        probe(*a, "a");
        probe(a->child("AChild"), "achild").onDestroyed = [&](Probe& p) {
            // A child moving itself out while its parent is being destroyed still goes.
            p.transform().setParent(nullptr);
        };
        b = &sb.object("B");
        timedComponent = &probe(*b, "b");
        keeper = &sb.object("Keeper");
        probe(*keeper, "keeper");
        ship = &sb.object("Ship");
        trail = &ship->child("Trail");
        probe(*trail, "trail");
    });
    Probe& ap = *a->getComponent<Probe>();
    ap.onDestroyed = [&](Probe& p) {
        // New objects made while dying: a child of the dying object goes with it, a new
        // root stays; a living object moved under the dying one goes too.
        probe(p.gameObject().child("Debris"), "debris");
        probe(p.gameObject().scene().createObject("Smoke"), "smoke");
        GameObject* k = GameObject::find("Keeper");
        if (k) k->transform().setParent(&p.transform());
    };
    Ref<GameObject> refA(a), refB(b), refKeeper(keeper);
    destroy(*a, 0.1);
    destroy(*a, 0.2);  // a second timed destroy of the same object
    destroy(*timedComponent, 0.1);
    destroy(*b);  // the object goes before its component's timed destroy is due
    Ref<GameObject> refTrail(trail);
    destroy(*ship);
    trail->transform().setParent(nullptr);  // detached after the destroy call: it still goes
    h.step();
    EXPECT_FALSE(refB);
    EXPECT_FALSE(refTrail);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "trail.destroy"), 1);
    EXPECT_TRUE(refA);
    h.step(12);
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refKeeper) << "moved under a dying object, it went with it";
    EXPECT_EQ(h.find("AChild"), nullptr);
    EXPECT_EQ(h.find("Debris"), nullptr);
    EXPECT_NE(h.find("Smoke"), nullptr);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "a.destroy"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "b.destroy"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "debris.destroy"), 1);
    EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "keeper.destroy"), 1);
    h.step(30);  // the stale timed entries come due: nothing happens
    EXPECT_NE(h.find("Smoke"), nullptr);
}

// Shutting down takes every object with its callbacks, including what the last
// onDestroy callbacks make (a persistent manager spawning into the active scene).
TEST(LifecycleShutdown, DestroysObjectsMadeByTheLastOnDestroyCallbacks) {
    gLog.clear();
    {
        World w;
        auto& k = w.activeScene().createObject("Manager");
        probe(k, "manager").onDestroyed = [](Probe&) {
            probe(World::current().activeScene().createObject("Farewell"), "farewell");
        };
        w.dontDestroyOnLoad(k);
        probe(w.activeScene().createObject("Local"), "local");
        w.step(1.0 / 60);
        gLog.clear();
    }
    EXPECT_EQ(gLog, (std::vector<std::string>{"local.disable", "local.destroy", "manager.disable",
                                              "manager.destroy", ".awake", ".enable", "farewell.disable",
                                              "farewell.destroy"}));
}

TEST_F(Lifecycle, RefsEmptyAfterDestroyAndSceneLoadButPersistentObjectsSurvive) {
    static Ref<Probe> singleton;  // the usual static `Instance` field
    Ref<GameObject> sceneObject, keeper;
    h.loadBuilt("First", [&](SceneBuilder& b) {
        auto& p = probe(b.object("Local"), "local");
        singleton = Ref<Probe>(&p);
        sceneObject = Ref<GameObject>(&p.gameObject());
        auto& k = b.object("Keeper");
        probe(k, "keeper");
        dontDestroyOnLoad(k);
        keeper = Ref<GameObject>(&k);
    });
    h.step();
    EXPECT_TRUE(singleton);
    h.loadBuilt("Second", [](SceneBuilder& b) { b.object("Other"); });
    h.step();
    EXPECT_FALSE(singleton) << "a singleton whose object went with its scene reads empty";
    EXPECT_FALSE(sceneObject);
    ASSERT_TRUE(keeper);
    EXPECT_NE(h.find("Keeper"), nullptr);
    EXPECT_EQ(h.activeSceneName(), "Second");
}

TEST_F(Lifecycle, MessagesReachEveryMatchingHandlerOnObjectOrChildren) {
    int onParent = 0, onChild = 0;
    GameObject* root = nullptr;
    h.loadBuilt("S", [&](SceneBuilder& b) {
        root = &b.object("Root");
        root->add<Probe>().onMessage("Hit", [&](const std::any& a) { onParent += std::any_cast<int>(a); });
        root->child("Kid").add<Probe>().onMessage(
            "Hit", [&](const std::any& a) { onChild += std::any_cast<int>(a); });
    });
    root->sendMessage("Hit", 2);
    EXPECT_EQ(onParent, 2);
    EXPECT_EQ(onChild, 0);
    root->broadcastMessage("Hit", 3);
    EXPECT_EQ(onParent, 5);
    EXPECT_EQ(onChild, 3);
    root->sendMessage("Nobody listens");  // no-op
}

TEST_F(Lifecycle, LookupsByTypeTagNameAndPath) {
    h.loadBuilt("S", [](SceneBuilder& b) {
        auto& cam = b.object("Main Camera").setTag(kMainCameraTag);
        probe(cam, "cam");
        auto& ship = b.object("Ship");
        probe(ship.child("Hull").child("Gun"), "gun");
        b.object("Hidden").setActive(false);
    });
    EXPECT_NE(GameObject::findWithTag(kMainCameraTag), nullptr);
    ASSERT_NE(GameObject::find("Ship/Hull/Gun"), nullptr);
    EXPECT_EQ(GameObject::find("Ship/Hull/Gun")->name(), "Gun");
    EXPECT_EQ(GameObject::find("Ship/Nope"), nullptr);
    EXPECT_EQ(GameObject::find("Hidden"), nullptr) << "find sees active objects only";
    EXPECT_NE(h.find("Hidden"), nullptr) << "the harness sees inactive ones too";
    GameObject* ship = GameObject::find("Ship");
    ASSERT_NE(ship->getComponentInChildren<Probe>(), nullptr);
    EXPECT_EQ(ship->getComponentInChildren<Probe>()->id, "gun");
    EXPECT_EQ(GameObject::find("Gun")->getComponentInParent<Probe>()->id, "gun");
    EXPECT_EQ(findObjectsOfType<Probe>().size(), 2u);
}

TEST_F(Lifecycle, EventsToleratesListenersRemovingThemselvesWhileRaised) {
    Event<int> e;
    int a = 0, b = 0;
    Event<int>::Id ida = 0;
    ida = e.add([&](int v) {
        a += v;
        e.remove(ida);
    });
    e.add([&](int v) { b += v; });
    e.invoke(1);
    e.invoke(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}
