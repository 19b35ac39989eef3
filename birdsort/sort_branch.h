#pragma once
// A branch of the board. Its child 0 holds the four landing points (as its children 0..3,
// in filling order); its birds are its children from index 1 on, child 1 on top. It keeps
// the list of its birds, decides after each change whether it is full or empty, sends a
// complete set of one kind flying away and passes presses on itself to the level manager.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace birdsort {

class SortBranch : public platform::Component {
public:
    // ---- scene data ----
    bool IsLeftBranch = false;
    bool IsRightBranch = false;

    // ---- state ----
    // The birds, child 1 first when rebuilt; arrivals are appended, departures leave the front.
    std::vector<platform::Ref<platform::GameObject>> branch;
    bool IsFull = false;   // the list holds exactly ObjectsInPair birds
    bool IsEmpty = false;  // the list holds no bird (set by refreshes only)
    int firstBirdId = -1;  // BirdID of the first listed bird while full

    // Recomputes the flags, may start the fly-away, then asks the manager to check the level.
    void RefreshState();
    // Appends children 1..last to the list (the manager clears it first).
    void CollectBirds();

    // True from the refresh that found a complete set until its birds have all left.
    bool flyingAway() const { return flyingAway_; }

    void onMouseDown() override;
    void onMouseUp() override;

protected:
    void start() override;

private:
    platform::Routine startSequence();
    platform::Routine flyAway(bool left, std::vector<platform::Ref<platform::GameObject>> birds);

    bool flyingAway_ = false;
};

}  // namespace birdsort
