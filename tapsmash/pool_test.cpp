// Pools: growth, first free copy in order, handed-out-but-not-activated copies, refusals;
// pooled effects returning themselves when they have played.
#include <gtest/gtest.h>

#include "platform/render/particle_system.h"
#include "platform/testing/harness.h"
#include "platform/time/time.h"
#include "tapsmash/pool.h"
#include "tapsmash/pooled_effect.h"

using namespace tapsmash;
using platform::testing::Harness;

namespace {

Template rock() {
    // A new Prefab on each call means a new pool key, even though the name is "Rock" every time.
    // The refusal test depends on that.
    return std::make_shared<platform::Prefab>(
        platform::Prefab{"Rock", [](platform::GameObject& g) { g.add<PoolableObject>(); }});
}

struct PoolFixture : ::testing::Test {
    Harness h;
    PoolManager* pools = nullptr;
    Template t = rock();
    void SetUp() override {
        h.loadBuilt("S",
                    [this](platform::SceneBuilder& b) { pools = &b.object("Pools").add<PoolManager>(); });
    }
};

}  // namespace

TEST_F(PoolFixture, CopiesStartHiddenAndTheFirstFreeOneIsHandedOutInOrder) {
    pools->CreatePool(t, 3);
    ASSERT_EQ(pools->poolSize(t), 3);
    PoolableObject* a = pools->GetPooledObject(t);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->gameObject().activeSelf()) << "free copies are hidden";
    // GetPooledObject() changes no flag, so two calls in a row without Activate() give the same
    // copy.
    EXPECT_EQ(pools->GetPooledObject(t), a) << "handed out but not activated: still free";
    a->Activate();
    EXPECT_TRUE(a->gameObject().activeSelf());
    PoolableObject* b = pools->GetPooledObject(t);
    EXPECT_NE(b, a);
    b->Activate();
    // Takes the third and last copy, so the next request has to grow the pool.
    pools->GetPooledObject(t)->Activate();
    EXPECT_EQ(pools->poolSize(t), 3);

    PoolableObject* fourth = pools->GetPooledObject(t);
    EXPECT_EQ(pools->poolSize(t), 4) << "grows by one when every copy is in use";
    ASSERT_NE(fourth, nullptr);
    fourth->Activate();

    // The list now runs a, b, third, fourth, with only b free: the scan passes a and stops at b.
    b->DisablePoolObject();
    EXPECT_EQ(pools->GetPooledObject(t), b) << "the first free copy in list order";

    pools->DisableAllCopies(t);
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(fourth->gameObject().activeSelf());
}

TEST_F(PoolFixture, RefusalsAreLoggedAndChangeNothing) {
    pools->CreatePool(t, 2);
    // A refused second call does not top the pool up either: it stays at 2, not 5 or 7.
    pools->CreatePool(t, 5);
    EXPECT_EQ(pools->poolSize(t), 2);
    EXPECT_TRUE(h.logged("exists already"));

    // Same name as t but another pointer, so the lookup misses although a pool for a "Rock"
    // exists.
    Template other = rock();
    EXPECT_EQ(pools->GetPooledObject(other), nullptr);
    EXPECT_TRUE(h.logged("no pool for Rock"));
    pools->DisableAllCopies(other);
    EXPECT_TRUE(h.logged("no pool to empty for Rock"));
}

// The fixture's manager has claimed Instance by the time the second one is added.
// OnDuplicate::DestroyComponent then removes the newcomer and leaves the object that held it.
TEST_F(PoolFixture, ASecondManagerRemovesItselfAndTheFirstStaysTheInstance) {
    auto& holder = h.world().activeScene().createObject("More Pools");
    holder.add<PoolManager>();
    h.step();
    EXPECT_EQ(PoolManager::Instance.get(), pools);
    EXPECT_EQ(holder.getComponent<PoolManager>(), nullptr) << "only the component goes";
    EXPECT_NE(h.find("More Pools"), nullptr);
}

// ---- pooled effects

namespace {

// An effect whose longest particle system (on a child) lasts `longest` seconds.
Template effect(float longest, bool custom) {
    return std::make_shared<platform::Prefab>(
        platform::Prefab{"Sparks", [longest, custom](platform::GameObject& g) {
                             g.add<PoolableObject>();
                             // The root system gets half the time and the child the full one, so
                             // the right duration is found only if children are searched too: for
                             // 2 s the root has 1 and "Trail" has 2.
                             g.add<platform::render::ParticleSystem>().duration = longest / 2;
                             g.child("Trail").add<platform::render::ParticleSystem>().duration = longest;
                             // The flag has to be set before the effect's awake(), which picks the
                             // duration once and does not look at the flag again.
                             g.add<PooledParticleEffect>().customDuration = custom;
                         }});
}

}  // namespace

TEST_F(PoolFixture, AnEffectReturnsToItsPoolWhenItHasPlayedInScaledTime) {
    struct Case {
        const char* what;
        bool custom;
        double timeScale;
        double realSeconds;  // from Play to the return
    };
    // Each return time is the effect's duration divided by the time scale: 2 s at speed 0.5 takes
    // 4 real seconds. The custom case ignores the 2 s systems and uses the default setDuration of
    // 5.
    const Case cases[] = {
        {"the longest system decides", false, 1.0, 2.0},
        {"a custom duration (default 5 s) replaces it", true, 1.0, 5.0},
        {"scaled time: half speed takes twice as long", false, 0.5, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hides the fixture's template on purpose: a new pointer per case gives each one its own
        // pool, where a shared template would have its second CreatePool() refused.
        Template t = effect(2, c.custom);
        pools->CreatePool(t, 1);
        platform::Time::setTimeScale(c.timeScale);
        auto* fx = pools->GetPooledObject(t)->getComponent<PooledParticleEffect>();
        ASSERT_NE(fx, nullptr);
        fx->Play({1, 2, 3});
        EXPECT_EQ(fx->transform().position(), glm::vec3(1, 2, 3));
        h.step();
        EXPECT_TRUE(fx->gameObject().activeSelf());
        EXPECT_TRUE(fx->getComponent<platform::render::ParticleSystem>()->isPlaying()) << "shown = playing";
        // The two checks bracket the return. For a 2 s effect the copy is still shown after about
        // 1.9 s and hidden after about 2.05 s; the margins leave room for the single step taken
        // above and for frame rounding.
        h.stepSeconds(c.realSeconds - 0.1);
        EXPECT_TRUE(fx->gameObject().activeSelf()) << "still playing";
        h.stepSeconds(0.15);
        EXPECT_FALSE(fx->gameObject().activeSelf()) << "back in its pool";
        EXPECT_FALSE(fx->getComponent<PoolableObject>()->active);
        // The time scale is global, so it is put back before the next case plays.
        platform::Time::setTimeScale(1);
    }
}

TEST_F(PoolFixture, APlayingEffectIsHeldWhileTimeStandsStill) {
    Template t = effect(2, false);
    pools->CreatePool(t, 1);
    auto* fx = pools->GetPooledObject(t)->getComponent<PooledParticleEffect>();
    platform::Time::setTimeScale(0);
    fx->Play({});
    h.stepSeconds(10);
    EXPECT_TRUE(fx->gameObject().activeSelf()) << "no scaled time has passed";
    // The pool's only copy is in use, so this call grows the pool to two and returns the new one.
    EXPECT_NE(pools->GetPooledObject(t)->getComponent<PooledParticleEffect>(), fx) << "still in use";
    platform::Time::setTimeScale(1);
    // The whole 2 s are still to run, because the 10 s at scale 0 counted for nothing.
    h.stepSeconds(2.05);
    EXPECT_FALSE(fx->gameObject().activeSelf());
}
