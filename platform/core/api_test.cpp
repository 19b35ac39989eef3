// The rules builder authors and game code lean on: owned listeners and bound callbacks
// never reach a destroyed owner, singletons follow their policy, phases are read from the
// type (an override that chains to its base keeps running), an empty Ref fails loudly.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/assert.h"
#include "platform/core/bind.h"
#include "platform/core/event.h"
#include "platform/core/singleton.h"
#include "platform/core/world.h"

using namespace platform;

namespace {

class Target : public Component {
public:
    std::vector<std::string> heard;
    void Ping() { heard.push_back("ping"); }
    void Value(int v) { heard.push_back("value " + std::to_string(v)); }
};

struct Bare : ::testing::Test {
    World world;
    Target& target(const char* name = "T") {
        return *world.createObject(world.activeScene(), name).addComponent<Target>();
    }
};

// Every form an owned listener can take, and what each hears.
TEST_F(Bare, OwnedListenersCallMembersAndLambdasWithOrWithoutTheArguments) {
    Target& t = target();
    Event<int> e;
    e.add(t, &Target::Value);                                   // member taking the argument
    e.add(t, &Target::Ping);                                    // member ignoring it
    e.add(t, [](Target& self, int v) { self.Value(v * 10); });  // lambda with the owner
    e.add(t, [](Target& self) { self.Ping(); });                // lambda, owner only
    int plain = 0;
    e.add(t, [&plain](int v) { plain += v; });  // plain, gated by the owner
    e.invoke(3);
    EXPECT_EQ(t.heard, (std::vector<std::string>{"value 3", "ping", "value 30", "ping"}));
    EXPECT_EQ(plain, 3);
    EXPECT_EQ(e.count(), 5u);
}

// The owner's destroy call ends its listeners at once (not at the end of the frame), the
// next raise drops them, and listeners owned by others or by nobody are untouched.
TEST_F(Bare, ListenersOfADestroyedOwnerAreSkippedAndPruned) {
    Target& gone = target("Gone");
    Target& kept = target("Kept");
    Event<> e;
    int unowned = 0;
    e.add(gone, &Target::Ping);
    e.add(kept, &Target::Ping);
    e.add([&unowned] { ++unowned; });
    destroy(gone.gameObject());
    EXPECT_EQ(e.count(), 2u) << "a pending destroy already counts as gone";
    e.invoke();
    EXPECT_TRUE(gone.heard.empty());
    EXPECT_EQ(kept.heard.size(), 1u);
    world.step(1.0 / 60);  // frees the object
    e.invoke();
    EXPECT_EQ(kept.heard.size(), 2u);
    EXPECT_EQ(unowned, 2);
    EXPECT_EQ(e.count(), 2u);
}

// A listener that destroys another listener's owner during a raise: the later listener
// is skipped in that very raise.
TEST_F(Bare, AnOwnerDestroyedDuringARaiseMissesThatRaise) {
    Target& first = target("First");
    Target& second = target("Second");
    Event<> e;
    e.add(first, [&second](Target& self) {
        self.Ping();
        destroy(second);
    });
    e.add(second, &Target::Ping);
    e.invoke();
    EXPECT_EQ(first.heard.size(), 1u);
    EXPECT_TRUE(second.heard.empty());
}

TEST_F(Bare, BoundCallbacksDoNothingOnceTheirOwnerIsDestroyed) {
    Target& t = target();
    std::function<void()> ping = bind(t, &Target::Ping);
    std::function<void(int)> value = bind(t, [](Target& self, int v) { self.Value(v); });
    ping();
    value(7);
    EXPECT_EQ(t.heard, (std::vector<std::string>{"ping", "value 7"}));
    destroy(t);
    ping();
    value(8);
    EXPECT_EQ(t.heard.size(), 2u) << "pending destroy";
    world.step(1.0 / 60);
    ping();  // the owner is freed: the Ref reads empty, nothing is touched
    value(9);
}

// ---- singletons -------------------------------------------------------------------------

class Solo : public Component {
public:
    static inline Ref<Solo> Instance;
    static inline SingletonPolicy policy;
    bool kept = false;

protected:
    void awake() override { kept = claimSingleton(Instance, *this, policy); }
};

TEST(Singleton, EachPolicyTreatsALaterInstanceAsItSays) {
    struct Case {
        const char* what;
        SingletonPolicy policy;
        bool duplicateObjectSurvives;
        bool duplicateComponentSurvives;
        bool firstPersists;
    };
    const Case cases[] = {
        {"keep", {OnDuplicate::Keep, Lifetime::Scene}, true, true, false},
        {"destroy object", {OnDuplicate::DestroyObject, Lifetime::Scene}, false, false, false},
        {"destroy component", {OnDuplicate::DestroyComponent, Lifetime::Scene}, true, false, false},
        {"persistent, destroy object",
         {OnDuplicate::DestroyObject, Lifetime::Persistent},
         false,
         false,
         true},
        {"persistent, keep", {OnDuplicate::Keep, Lifetime::Persistent}, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        Solo::policy = c.policy;
        GameObject& a = world.createObject(world.activeScene(), "A");
        Solo& first = *a.addComponent<Solo>();
        GameObject& b = world.createObject(world.activeScene(), "B");
        b.addComponent<Solo>();
        world.step(1.0 / 60);
        EXPECT_TRUE(first.kept);
        EXPECT_EQ(Solo::Instance.get(), &first);
        EXPECT_EQ(&a.scene() == &world.persistentScene(), c.firstPersists);
        GameObject* dup = GameObject::find("B");
        EXPECT_EQ(dup != nullptr, c.duplicateObjectSurvives);
        EXPECT_EQ(dup && dup->getComponent<Solo>(), c.duplicateComponentSurvives);
        if (dup) {
            EXPECT_NE(&dup->scene(), &world.persistentScene()) << "duplicates never persist";
        }
        world.shutdown();
    }
}

// The field frees up when its instance goes, even before the end of the frame, so a
// replacement made in the same frame takes over instead of destroying itself.
TEST(Singleton, AnInstanceBeingDestroyedLeavesTheFieldToTheNextOne) {
    World world;
    Solo::policy = {OnDuplicate::DestroyObject, Lifetime::Scene};
    Solo& first = *world.createObject(world.activeScene(), "A").addComponent<Solo>();
    destroy(first.gameObject());
    Solo& second = *world.createObject(world.activeScene(), "B").addComponent<Solo>();
    EXPECT_TRUE(second.kept);
    EXPECT_EQ(Solo::Instance.get(), &second);
    world.step(1.0 / 60);
    EXPECT_NE(GameObject::find("B"), nullptr);
}

// ---- phases -----------------------------------------------------------------------------

class Counter : public Component {
public:
    int updates = 0, lates = 0;

protected:
    void update() override {
        ++updates;
        Component::update();  // chaining to the base is allowed and harmless
    }
    void lateUpdate() override { ++lates; }
};

class CounterChild : public Counter {
protected:
    void update() override { Counter::update(); }  // inherits lateUpdate
};

class Inert : public Component {};

TEST(Phases, AreReadFromTheTypeAndSurviveOverridesThatChainToTheirBase) {
    EXPECT_EQ(detail::phasesOf<Inert>(), 0u);
    EXPECT_EQ(detail::phasesOf<CounterChild>(), detail::phasesOf<Counter>());
    World world;
    Counter& c = *world.createObject(world.activeScene(), "C").addComponent<Counter>();
    CounterChild& d = *world.createObject(world.activeScene(), "D").addComponent<CounterChild>();
    for (int i = 0; i < 5; ++i) world.step(1.0 / 60);
    // Starts run in the first frame's start pass, so every frame updates.
    EXPECT_EQ(c.updates, 5);
    EXPECT_EQ(c.lates, 5);
    EXPECT_EQ(d.updates, 5) << "a subclass of a subclass, chaining up";
    EXPECT_EQ(d.lates, 5) << "an inherited lateUpdate runs";
}

// ---- the assert -------------------------------------------------------------------------

TEST(EngineAssert, AnEmptyRefDereferencedGoesToTheHookWithAMessage) {
    AssertFailure seen;
    AssertHook previous = setAssertHook([&seen](const AssertFailure& f) {
        seen = f;
        throw std::runtime_error(f.message);
    });
    Ref<Target> empty;
    EXPECT_THROW((void)empty->heard, std::runtime_error);
    EXPECT_NE(seen.message.find("empty handle"), std::string::npos) << seen.message;
    EXPECT_NE(std::string(seen.file).find("ref.h"), std::string::npos);
    {
        World world;
        Ref<Target> dead = world.createObject(world.activeScene(), "T").addComponent<Target>();
        world.shutdown();
        EXPECT_THROW((void)dead->heard, std::runtime_error) << "a destroyed target, too";
    }
    ASSERT_EQ(World::tryCurrent(), nullptr);
    EXPECT_THROW((void)World::current(), std::runtime_error) << "no world to run in";
    EXPECT_NE(seen.message.find("no World exists"), std::string::npos) << seen.message;
    setAssertHook(std::move(previous));
}

TEST(EngineAssertDeath, WithoutAHookTheProgramStopsWithTheMessage) {
    EXPECT_DEATH(
        {
            Ref<Target> empty;
            (void)empty->heard;
        },
        "empty handle");
}

}  // namespace
