#pragma once
// Coin wallets: the balance is one int in the preference store under kCoinsKey, so every
// writer (the wallet, the hub's grants, the modes' rewarded videos) shares it. The wallet
// is a persistent singleton that also holds the scene's reward and price tables.

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace shell {

// Adds `amount` to a balance in 64 bits and clamps to the int range: an overflow must not
// wrap a rich player's balance to a negative number.
int saturatingCoins(std::int64_t balance, std::int64_t amount);

// Reads the stored balance (0 when absent), adds `amount` with saturation, writes it back
// and returns the new balance. The direct writers (grants, rewarded videos) use it.
int addStoredCoins(std::int64_t amount);

// Both wallets: a persistent singleton over the coin key (the first that wakes is kept
// across loads; later ones remove their objects), with the scene's reward and price tables.
// One template, two classes, each with its own instance field.
template <class Self>
class Wallet : public platform::Component {
public:
    // The first wallet of this class that woke; empty once it is destroyed.
    static inline platform::Ref<Self> storeScript;

    // Cached copy of the balance: reads refresh it from the store, writes set it.
    int totalEarnedCoins = 0;
    // Coins for completing mission level i (scene data).
    std::vector<int> rewardPerLevels;
    // Price of product i (scene data).
    std::vector<int> costOfProduct;

    void SetTotalCoins(int value);
    int GetTotalCoins();
    // Runs once per installation: sets the starting-grant flag and the balance to `amount`.
    void GrantStartingCoinsOnce(int amount);
    // 0 (with a log line) for an index outside the table.
    int GetLevelReward(int index) const;
    // False (with a log line) for an index outside the table.
    bool CanAfford(int index);
    // 0 (with a log line) for an index outside the table.
    int GetPrice(int index) const;

protected:
    void awake() override;
};

// The wallet the hub and its modes call through `storeScript`.
class StoreScriptHandler_ZRV : public Wallet<StoreScriptHandler_ZRV> {
public:
    static constexpr const char* kKind = "StoreScriptHandler_ZRV";
};

// The twin for the other modes' scenes: same fields and keys; only its singleton wake
// step runs in practice, with its own instance field.
class StoreScriptHandler : public Wallet<StoreScriptHandler> {
public:
    static constexpr const char* kKind = "StoreScriptHandler";
};

extern template class Wallet<StoreScriptHandler_ZRV>;
extern template class Wallet<StoreScriptHandler>;

}  // namespace shell
