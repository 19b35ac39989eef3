#pragma once
// A slot on a trigger collider; its parent object is what snaps. When a collider whose
// object carries the part-collider name enters, the slot's parent joins that object's
// parent (keeping its world pose) and takes its world rotation, the part's box collider is
// switched off (so it does not enter again), its pickable marker goes (so it can no longer
// be dragged), the picking layer's selection is dropped and the rotate button stops
// turning. A collider object with the highlight-collider name, nearing the slot, turns
// its renderer blue. Leaving the trigger changes nothing.

#include "platform/core/component.h"

namespace basebuild {

class BuildPartSlot : public platform::Component {
public:
    void onTriggerEnter(platform::Collider& other) override;

private:
    void snap(platform::Collider& part);
};

}  // namespace basebuild
