// Pools: growth, first free copy in order, handed-out-but-not-activated copies, refusals.
#include <gtest/gtest.h>

#include "platform/testing/harness.h"
#include "tapsmash/pool.h"

using namespace tapsmash;
using platform::testing::Harness;

namespace {

Template rock() {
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
    EXPECT_EQ(pools->GetPooledObject(t), a) << "handed out but not activated: still free";
    a->Activate();
    EXPECT_TRUE(a->gameObject().activeSelf());
    PoolableObject* b = pools->GetPooledObject(t);
    EXPECT_NE(b, a);
    b->Activate();
    pools->GetPooledObject(t)->Activate();
    EXPECT_EQ(pools->poolSize(t), 3);

    PoolableObject* fourth = pools->GetPooledObject(t);
    EXPECT_EQ(pools->poolSize(t), 4) << "grows by one when every copy is in use";
    ASSERT_NE(fourth, nullptr);
    fourth->Activate();

    b->DisablePoolObject();
    EXPECT_EQ(pools->GetPooledObject(t), b) << "the first free copy in list order";

    pools->DisableAllCopies(t);
    EXPECT_FALSE(a->active);
    EXPECT_FALSE(fourth->gameObject().activeSelf());
}

TEST_F(PoolFixture, RefusalsAreLoggedAndChangeNothing) {
    pools->CreatePool(t, 2);
    pools->CreatePool(t, 5);
    EXPECT_EQ(pools->poolSize(t), 2);
    EXPECT_TRUE(h.logged("exists already"));

    Template other = rock();
    EXPECT_EQ(pools->GetPooledObject(other), nullptr);
    EXPECT_TRUE(h.logged("no pool for Rock"));
    pools->DisableAllCopies(other);
    EXPECT_TRUE(h.logged("no pool to empty for Rock"));
}

TEST_F(PoolFixture, ASecondManagerRemovesItselfAndTheFirstStaysTheInstance) {
    auto& holder = h.world().activeScene().createObject("More Pools");
    holder.add<PoolManager>();
    h.step();
    EXPECT_EQ(PoolManager::Instance.get(), pools);
    EXPECT_EQ(holder.getComponent<PoolManager>(), nullptr) << "only the component goes";
    EXPECT_NE(h.find("More Pools"), nullptr);
}
