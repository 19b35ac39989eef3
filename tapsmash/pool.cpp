/*
 * Keeps one list of copies per template pointer and reuses them by hiding and showing instead of
 * destroying. CreatePool() fills a list up front, GetPooledObject() scans it for a copy whose flag
 * is off and otherwise appends a new one, and DisableAllCopies() frees the whole list. The flag on
 * the copy is the only record of use, so a copy must be taken with Activate() and given back with
 * DisablePoolObject().
 */
#include "tapsmash/pool.h"

#include "platform/core/singleton.h"
#include "platform/core/lookup.h"
#include "platform/log.h"

namespace tapsmash {

namespace log = platform::log;

void PoolableObject::Activate() {
    active = true;
    gameObject().setActive(true);
}

void PoolableObject::DisablePoolObject() {
    active = false;
    gameObject().setActive(false);
}

void PoolManager::awake() {
    (void)platform::claimSingleton(Instance, *this,
                                   {platform::OnDuplicate::DestroyComponent, platform::Lifetime::Scene},
                                   "tap-smash pool manager");
}

void PoolManager::CreatePool(const Template& prefab, int count) {
    if (!prefab) {
        log::warn("pool: no template given");
        return;
    }
    if (pools_.count(prefab.get())) {
        log::warn("pool: a pool for {} exists already", prefab->name);
        return;
    }
    Pool pool;
    // The 4 spare slots let the pool grow a little before the vector reallocates: a count of 3
    // reserves 7. The clamp keeps a negative count from turning into a huge size_t; such a count
    // still registers a pool, an empty one.
    pool.reserve(static_cast<std::size_t>(std::max(count, 0)) + 4);
    for (int i = 0; i < count; ++i) AddNewInstance(prefab, pool);
    pools_.emplace(prefab.get(), std::move(pool));
}

PoolableObject* PoolManager::AddNewInstance(const Template& prefab, Pool& pool) {
    platform::GameObject* copy = platform::instantiate(*prefab, glm::vec3(0), glm::quat(1, 0, 0, 0), nullptr);
    if (!copy) return nullptr;
    auto* poolable = copy->getComponent<PoolableObject>();
    if (!poolable) poolable = copy->addComponent<PoolableObject>();
    poolable->DisablePoolObject();
    pool.emplace_back(poolable);
    return poolable;
}

PoolableObject* PoolManager::GetPooledObject(const Template& prefab) {
    auto it = prefab ? pools_.find(prefab.get()) : pools_.end();
    if (it == pools_.end()) {
        log::error("pool: no pool for {}", prefab ? prefab->name : std::string("an empty template"));
        return nullptr;
    }
    // An entry whose copy is gone is skipped but not erased, so poolSize() still counts it.
    for (auto& copy : it->second)
        if (copy && !copy->active) return copy.get();
    return AddNewInstance(prefab, it->second);
}

void PoolManager::DisableAllCopies(const Template& prefab) {
    auto it = prefab ? pools_.find(prefab.get()) : pools_.end();
    if (it == pools_.end()) {
        log::warn("pool: no pool to empty for {}", prefab ? prefab->name : std::string("an empty template"));
        return;
    }
    for (auto& copy : it->second)
        if (copy) copy->DisablePoolObject();
}

int PoolManager::poolSize(const Template& prefab) const {
    auto it = prefab ? pools_.find(prefab.get()) : pools_.end();
    return it == pools_.end() ? 0 : static_cast<int>(it->second.size());
}

}  // namespace tapsmash
