#include "shell/wallet.h"

#include <limits>

#include "platform/core/world.h"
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

// Both wallets share the behaviour; the template keeps one copy of it.
template <class W>
void wakeSingleton(W& self, const char* kind) {
    W* kept = W::storeScript.get();
    if (kept && kept != &self && !kept->destroyPending()) {
        platform::log::info("{}: a wallet already exists; removing the duplicate on '{}'", kind, self.name());
        platform::destroy(self.gameObject());
        return;
    }
    W::storeScript = &self;
    platform::dontDestroyOnLoad(self.gameObject());
}

template <class W>
void setTotal(W& self, int value) {
    self.totalEarnedCoins = value;
    platform::Prefs::setInt(kCoinsKey, value);
}

template <class W>
int getTotal(W& self) {
    self.totalEarnedCoins = platform::Prefs::getInt(kCoinsKey, 0);
    return self.totalEarnedCoins;
}

template <class W>
void grantOnce(W& self, int amount) {
    if (platform::Prefs::getInt(kStartingGrantKey, 0) != 0) return;
    platform::Prefs::setInt(kStartingGrantKey, 1);
    setTotal(self, amount);
}

// Table entries are scene data; an index the table does not hold is a scene-data error,
// reported and answered with nothing rather than read past the end.
bool inTable(const std::vector<int>& table, int index, const char* what) {
    if (index >= 0 && static_cast<std::size_t>(index) < table.size()) return true;
    platform::log::warn("wallet: {} index {} is outside the table of {}", what, index, table.size());
    return false;
}

template <class W>
int levelReward(const W& self, int index) {
    return inTable(self.rewardPerLevels, index, "level reward") ? self.rewardPerLevels[index] : 0;
}

template <class W>
int price(const W& self, int index) {
    return inTable(self.costOfProduct, index, "product price") ? self.costOfProduct[index] : 0;
}

template <class W>
bool canAfford(W& self, int index) {
    const int balance = getTotal(self);
    if (!inTable(self.costOfProduct, index, "product price")) return false;
    return balance >= self.costOfProduct[index];
}

}  // namespace

void StoreScriptHandler_ZRV::awake() {
    wakeSingleton(*this, "StoreScriptHandler_ZRV");
}
void StoreScriptHandler_ZRV::SetTotalCoins(int value) {
    setTotal(*this, value);
}
int StoreScriptHandler_ZRV::GetTotalCoins() {
    return getTotal(*this);
}
void StoreScriptHandler_ZRV::GrantStartingCoinsOnce(int amount) {
    grantOnce(*this, amount);
}
int StoreScriptHandler_ZRV::GetLevelReward(int index) const {
    return levelReward(*this, index);
}
bool StoreScriptHandler_ZRV::CanAfford(int index) {
    return canAfford(*this, index);
}
int StoreScriptHandler_ZRV::GetPrice(int index) const {
    return price(*this, index);
}

void StoreScriptHandler::awake() {
    wakeSingleton(*this, "StoreScriptHandler");
}
void StoreScriptHandler::SetTotalCoins(int value) {
    setTotal(*this, value);
}
int StoreScriptHandler::GetTotalCoins() {
    return getTotal(*this);
}
void StoreScriptHandler::GrantStartingCoinsOnce(int amount) {
    grantOnce(*this, amount);
}
int StoreScriptHandler::GetLevelReward(int index) const {
    return levelReward(*this, index);
}
bool StoreScriptHandler::CanAfford(int index) {
    return canAfford(*this, index);
}
int StoreScriptHandler::GetPrice(int index) const {
    return price(*this, index);
}

}  // namespace shell
