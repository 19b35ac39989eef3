#pragma once
// Scene singletons: "the first instance wins", written once. A singleton keeps its
// instance in a static Ref field and claims it when it wakes:
//
//   void SoundManager::awake() {
//       if (!platform::claimSingleton(_SoundManager, *this,
//                                     {platform::OnDuplicate::DestroyObject,
//                                     platform::Lifetime::Persistent}))
//           return;  // a duplicate: it is on its way out
//       ...
//   }
//
// The field is free when it is empty or its instance is being destroyed: an instance
// destroyed with an earlier scene reads as empty, so the manager of a reloaded scene takes
// the field over. A later instance meets the duplicate policy:
//   Keep              it stays and runs; the field keeps the first
//   DestroyObject     its whole object is destroyed (no onEnable or start follows an awake)
//   DestroyComponent  only the component goes; the rest of its object stays
// Persistent: the claimed instance's root object is kept across scene loads (duplicates
// are not).

#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/lookup.h"
#include "platform/core/ref.h"
#include "platform/log.h"

namespace platform {

enum class OnDuplicate { Keep, DestroyObject, DestroyComponent };
enum class Lifetime { Scene, Persistent };

struct SingletonPolicy {
    OnDuplicate duplicate = OnDuplicate::DestroyObject;
    Lifetime lifetime = Lifetime::Scene;
};

// True when `self` holds (or now claims) `instance`. `kind` names the singleton in the log
// line a removed duplicate gets (the object's name when empty).
template <class T>
bool claimSingleton(Ref<T>& instance, T& self, SingletonPolicy policy, std::string_view kind = {}) {
    T* kept = instance.get();
    if (kept == &self) return true;
    if (!kept || kept->destroyPending()) {
        instance = &self;
        if (policy.lifetime == Lifetime::Persistent) dontDestroyOnLoad(self.gameObject());
        return true;
    }
    if (kind.empty()) kind = self.name();
    switch (policy.duplicate) {
        case OnDuplicate::Keep:
            break;
        case OnDuplicate::DestroyObject:
            log::info("{}: the first instance is kept; removing the duplicate object '{}'", kind,
                      self.name());
            destroy(self.gameObject());
            break;
        case OnDuplicate::DestroyComponent:
            log::info("{}: the first instance is kept; removing the duplicate on '{}'", kind, self.name());
            destroy(self);
            break;
    }
    return false;
}

}  // namespace platform
