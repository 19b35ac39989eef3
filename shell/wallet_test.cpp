/*
 * Checks the coin arithmetic and the two wallet singletons on a test harness. The clamping
 * function is tested from a table, the stored-balance helper against the harness's preference
 * store, and the wallets in small scenes that each hold one wallet and its twin. Wallet tests load
 * a scene first, because `storeScript` is filled only when a wallet wakes. Both wallet classes
 * share the coin key but keep separate instances, so the singleton checks are made on both.
 */
#include "shell/wallet.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/testing/harness.h"
#include "shell/shared_constants.h"

namespace shell {
namespace {

using platform::testing::Harness;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

TEST(Coins, SaturatesAtTheIntRangeInsteadOfWrapping) {
    struct Case {
        std::int64_t balance, amount;
        int expected;
    };
    // The second and third rows sit on either side of the limit: kMax - 200 plus 200 lands exactly
    // on kMax, while kMax - 199 plus 200 is one past it and must clamp. The 64-bit extremes are
    // paired with a balance of 0, so the 64-bit sum itself cannot overflow.
    const Case cases[] = {
        {0, 200, 200},
        {kMax - 200, 200, kMax},
        {kMax - 199, 200, kMax},
        {kMax, 500, kMax},
        {kMax, 1, kMax},
        {kMin, -1, kMin},
        {kMin + 5, -10, kMin},
        {-100, 200, 100},
        {kMax, -kMax, 0},
        {0, std::numeric_limits<std::int64_t>::max(), kMax},
        {0, std::numeric_limits<std::int64_t>::min(), kMin},
    };
    for (const auto& c : cases)
        EXPECT_EQ(saturatingCoins(c.balance, c.amount), c.expected) << c.balance << " + " << c.amount;
}

TEST(Coins, AddStoredCoinsReadsAbsentAsZeroAndClamps) {
    Harness h;
    EXPECT_EQ(addStoredCoins(200), 200);
    EXPECT_EQ(h.prefs().getInt(kCoinsKey), 200);
    // Starting 100 below the limit, adding 500 would pass it by 400, so both the return value and
    // the stored value must be kMax.
    h.prefs().setInt(kCoinsKey, kMax - 100);
    EXPECT_EQ(addStoredCoins(500), kMax);
    EXPECT_EQ(h.prefs().getInt(kCoinsKey), kMax);
}

// A scene with one wallet (and a marker object so a test can tell scenes apart).
void walletScene(platform::SceneBuilder& s, std::vector<int> rewards, std::vector<int> prices) {
    auto& w = s.object("Wallet").add<StoreScriptHandler_ZRV>();
    w.rewardPerLevels = std::move(rewards);
    w.costOfProduct = std::move(prices);
    s.object("Twin").add<StoreScriptHandler>();
}

// The two scenes carry different reward tables, so a lookup reveals which scene's wallet is
// answering: index 0 gives 10 in the first and 99 in the second.
std::vector<platform::SceneEntry> twoWalletScenes() {
    return {
        {"First",
         [](platform::SceneBuilder& s) {
             walletScene(s, {10, 20}, {100});
         }},
        {"Second", [](platform::SceneBuilder& s) { walletScene(s, {99}, {1}); }},
    };
}

TEST(WalletSingleton, FirstSurvivesLoadsAndLaterDuplicatesDestroyThemselves) {
    Harness h({.buildList = twoWalletScenes()});
    ASSERT_TRUE(h.load(0));
    StoreScriptHandler_ZRV* first = StoreScriptHandler_ZRV::storeScript.get();
    StoreScriptHandler* firstTwin = StoreScriptHandler::storeScript.get();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(firstTwin, nullptr);
    EXPECT_TRUE(first->gameObject().scene().isPersistent());

    // Scene 1 brings duplicates with other tables; loading scene 0 again brings duplicates of the
    // very objects the kept wallets came from. Neither may replace them.
    for (int load : {1, 0}) {
        h.world().scenes().load(load);
        h.step(2);
        EXPECT_EQ(StoreScriptHandler_ZRV::storeScript.get(), first) << "after loading " << load;
        EXPECT_EQ(StoreScriptHandler::storeScript.get(), firstTwin);
        EXPECT_EQ(h.world().findObjectsOfType<StoreScriptHandler_ZRV>().size(), 1u);
        EXPECT_EQ(h.world().findObjectsOfType<StoreScriptHandler>().size(), 1u);
        // The kept wallet still carries the first scene's tables.
        EXPECT_EQ(first->GetLevelReward(1), 20);
    }
}

TEST(WalletSingleton, DestroyedWalletReadsEmptyAndTheNextOneTakesOver) {
    Harness h({.buildList = twoWalletScenes()});
    ASSERT_TRUE(h.load(0));
    StoreScriptHandler_ZRV* first = StoreScriptHandler_ZRV::storeScript.get();
    ASSERT_NE(first, nullptr);
    platform::destroy(first->gameObject());
    h.step();
    EXPECT_FALSE(StoreScriptHandler_ZRV::storeScript);

    h.world().scenes().load(1);
    h.step();
    ASSERT_TRUE(StoreScriptHandler_ZRV::storeScript);
    // 99 exists only in the second scene's table, so the instance is the newly woken wallet.
    EXPECT_EQ(StoreScriptHandler_ZRV::storeScript->GetLevelReward(0), 99);
}

TEST(Wallet, BalanceGrantAndCacheFollowTheStoredKey) {
    Harness h({.buildList = twoWalletScenes()});
    ASSERT_TRUE(h.load(0));
    auto& w = *StoreScriptHandler_ZRV::storeScript;

    // Fresh install.
    EXPECT_EQ(w.GetTotalCoins(), 0);
    // A grant of 0 must still write the balance. Since an absent key also reads as 0, the test
    // asks `hasKey` and reads with a default of -1 to tell the two apart.
    w.GrantStartingCoinsOnce(0);
    EXPECT_EQ(h.prefs().getInt(kStartingGrantKey), 1);
    EXPECT_TRUE(h.prefs().hasKey(kCoinsKey));
    EXPECT_EQ(h.prefs().getInt(kCoinsKey, -1), 0);

    // Later grants change nothing, whatever they pass.
    w.SetTotalCoins(40);
    w.GrantStartingCoinsOnce(500);
    EXPECT_EQ(w.GetTotalCoins(), 40);

    // Another writer changes the key: the cache lags until the next read.
    addStoredCoins(200);
    EXPECT_EQ(w.totalEarnedCoins, 40);
    EXPECT_EQ(w.GetTotalCoins(), 240);
    EXPECT_EQ(w.totalEarnedCoins, 240);
}

TEST(Wallet, TableLookupsAreBoundsChecked) {
    Harness h({.buildList = twoWalletScenes()});
    ASSERT_TRUE(h.load(0));
    auto& w = *StoreScriptHandler_ZRV::storeScript;  // rewards {10, 20}, prices {100}
    w.SetTotalCoins(100);

    EXPECT_EQ(w.GetLevelReward(0), 10);
    EXPECT_EQ(w.GetLevelReward(1), 20);
    EXPECT_EQ(w.GetPrice(0), 100);
    EXPECT_TRUE(w.CanAfford(0)) << "a balance equal to the price affords it";
    w.SetTotalCoins(99);
    EXPECT_FALSE(w.CanAfford(0));

    h.clearLog();
    // The reward table has two entries, so 2 is the first index past its end.
    for (int bad : {-1, 2, 1000}) {
        EXPECT_EQ(w.GetLevelReward(bad), 0) << bad;
    }
    for (int bad : {-1, 1}) {
        EXPECT_EQ(w.GetPrice(bad), 0) << bad;
        // With the largest balance, even the price 0 reported for a bad index would be affordable,
        // so only the bounds check can make `CanAfford` return false.
        w.SetTotalCoins(kMax);
        EXPECT_FALSE(w.CanAfford(bad)) << bad;
    }
    EXPECT_TRUE(h.logged("outside the table"));

    // The twin answers the same way.
    auto& twin = *StoreScriptHandler::storeScript;
    EXPECT_EQ(twin.GetLevelReward(5), 0);
    EXPECT_FALSE(twin.CanAfford(3));
    EXPECT_EQ(twin.GetTotalCoins(), kMax) << "the twin shares the coin key";
}

}  // namespace
}  // namespace shell
