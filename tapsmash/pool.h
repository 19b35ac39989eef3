#pragma once
// Object pools of the tap-smash game: flying objects and effects are made when the
// scene starts and reused, so play creates nothing while the pools suffice.

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/prefab.h"
#include "platform/core/ref.h"

namespace tapsmash {

// A pooled template. Its identity (the pointer) keys the pool.
using Template = std::shared_ptr<const platform::Prefab>;

// On every pooled copy: whether it is in use. In use = shown, free = hidden.
class PoolableObject : public platform::Component {
public:
    bool active = false;
    void Activate();
    void DisablePoolObject();
};

class PoolManager : public platform::Component {
public:
    static inline platform::Ref<PoolManager> Instance;

    void CreatePool(const Template& prefab, int count);
    // The first free copy in creation order; grows the pool by one when all are in use.
    // The copy is not marked in use: the caller Activate()s it.
    PoolableObject* GetPooledObject(const Template& prefab);
    void DisableAllCopies(const Template& prefab);

    // For tests and benchmarks.
    int poolSize(const Template& prefab) const;

protected:
    void awake() override;

private:
    using Pool = std::vector<platform::Ref<PoolableObject>>;
    PoolableObject* AddNewInstance(const Template& prefab, Pool& pool);
    std::unordered_map<const platform::Prefab*, Pool> pools_;
};

}  // namespace tapsmash
