#include "shell/wallet.h"

#include <limits>

#include "platform/core/singleton.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "shell/shared_constants.h"

namespace shell {

int saturatingCoins(std::int64_t balance, std::int64_t amount) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    // Both operands come from ints or small constants, so the 64-bit sum cannot overflow
    // in practice; clamp the operands anyway so any caller is safe.
    if (amount > 0 && balance > hi - amount) return static_cast<int>(hi);
    if (amount < 0 && balance < lo - amount) return static_cast<int>(lo);
    const std::int64_t sum = balance + amount;
    if (sum > hi) return static_cast<int>(hi);
    if (sum < lo) return static_cast<int>(lo);
    return static_cast<int>(sum);
}

int addStoredCoins(std::int64_t amount) {
    const int balance = saturatingCoins(platform::Prefs::getInt(kCoinsKey, 0), amount);
    platform::Prefs::setInt(kCoinsKey, balance);
    return balance;
}

namespace {

// Table entries are scene data; an index the table does not hold is a scene-data error,
// reported and answered with nothing rather than read past the end.
bool inTable(const std::vector<int>& table, int index, const char* what) {
    if (index >= 0 && static_cast<std::size_t>(index) < table.size()) return true;
    platform::log::warn("wallet: {} index {} is outside the table of {}", what, index, table.size());
    return false;
}

}  // namespace

template <class Self>
void Wallet<Self>::awake() {
    (void)platform::claimSingleton(storeScript, static_cast<Self&>(*this),
                                   {platform::OnDuplicate::DestroyObject, platform::Lifetime::Persistent},
                                   Self::kKind);
}

template <class Self>
void Wallet<Self>::SetTotalCoins(int value) {
    totalEarnedCoins = value;
    platform::Prefs::setInt(kCoinsKey, value);
}

template <class Self>
int Wallet<Self>::GetTotalCoins() {
    totalEarnedCoins = platform::Prefs::getInt(kCoinsKey, 0);
    return totalEarnedCoins;
}

template <class Self>
void Wallet<Self>::GrantStartingCoinsOnce(int amount) {
    if (platform::Prefs::getInt(kStartingGrantKey, 0) != 0) return;
    platform::Prefs::setInt(kStartingGrantKey, 1);
    SetTotalCoins(amount);
}

template <class Self>
int Wallet<Self>::GetLevelReward(int index) const {
    return inTable(rewardPerLevels, index, "level reward") ? rewardPerLevels[index] : 0;
}

template <class Self>
int Wallet<Self>::GetPrice(int index) const {
    return inTable(costOfProduct, index, "product price") ? costOfProduct[index] : 0;
}

template <class Self>
bool Wallet<Self>::CanAfford(int index) {
    const int balance = GetTotalCoins();
    if (!inTable(costOfProduct, index, "product price")) return false;
    return balance >= costOfProduct[index];
}

template class Wallet<StoreScriptHandler_ZRV>;
template class Wallet<StoreScriptHandler>;

}  // namespace shell
