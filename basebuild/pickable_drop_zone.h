#pragma once
// A trigger that reacts to build items: when a collider whose object carries the drop tag
// enters, OnEnter is raised, the first pickable marker on that object or above it goes
// (the item can no longer be dragged) and the completion handler is called by name 0.5 s
// later; when one leaves, OnExit is raised. Colliders of untagged objects are ignored.

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace basebuild {

class PickableDropZone : public platform::Component {
public:
    static constexpr double kCompleteDelay = 0.5;

    // ---- scene data ----
    platform::Event<> OnEnter;
    platform::Event<> OnExit;

    // The completion handler: it does nothing; the scene's OnEnter listeners do the work.
    void Complete() {}

    void onTriggerEnter(platform::Collider& other) override;
    void onTriggerExit(platform::Collider& other) override;
};

}  // namespace basebuild
