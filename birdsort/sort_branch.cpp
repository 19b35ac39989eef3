/*
 * Tracks the birds on one branch and sends a completed set off the board. The list is filled from
 * the child objects at start, and RefreshState() derives the full and empty flags from it. A full
 * branch of one kind starts a delayed fly-away, which clears the list and refreshes again. Each
 * refresh ends by asking the level manager to check for completion, and presses are passed on to
 * that manager.
 */
#include "birdsort/sort_branch.h"

#include <algorithm>

#include "birdsort/bird_sort_manager.h"
#include "birdsort/sort_bird.h"
#include "platform/log.h"

namespace birdsort {

using platform::GameObject;
using platform::Ref;

namespace {

// Gives -1 for a bird that is gone or has no SortBird.
int birdIdOf(const Ref<GameObject>& bird) {
    SortBird* b = bird ? bird->getComponent<SortBird>() : nullptr;
    return b ? b->BirdID : -1;
}

}  // namespace

void SortBranch::start() {
    startRoutine(startSequence());
}

platform::Routine SortBranch::startSequence() {
    BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get();
    platform::Transform* facing = nullptr;
    if (manager)
        facing = IsLeftBranch    ? manager->SaveRotationLeft.get()
                 : IsRightBranch ? manager->SaveRotationRight.get()
                                 : nullptr;
    GameObject& self = gameObject();
    // Child 0 is not a bird, so collecting starts at 1.
    for (int i = 1; i < self.childCount(); ++i) {
        GameObject* bird = self.childAt(i);
        if (facing && bird->childCount() > 0) bird->childAt(0)->transform().setRotation(facing->rotation());
        branch.push_back(bird);
    }
    co_await platform::wait(1.0);
    RefreshState();
}

// Appends without clearing, so the list must be empty beforehand or birds are listed twice.
void SortBranch::CollectBirds() {
    GameObject& self = gameObject();
    for (int i = 1; i < self.childCount(); ++i) branch.push_back(self.childAt(i));
}

void SortBranch::RefreshState() {
    BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get();
    // At least 1: with 0, an empty branch would count as full and front() would be called on an
    // empty list.
    const std::size_t pair = manager ? static_cast<std::size_t>(std::max(manager->ObjectsInPair, 1)) : 4;
    std::erase_if(branch, [](const Ref<GameObject>& bird) { return !bird; });

    if (branch.size() == pair) {
        IsFull = true;
        IsEmpty = false;
        firstBirdId = birdIdOf(branch.front());
        const bool oneKind = std::all_of(branch.begin(), branch.end(), [this](const Ref<GameObject>& b) {
            return birdIdOf(b) == firstBirdId;
        });
        // One fly-away per set: a refresh while it runs must not send the birds again.
        if (oneKind && !flyingAway_ && (IsLeftBranch || IsRightBranch)) {
            flyingAway_ = true;
            startRoutine(flyAway(IsLeftBranch, branch));
        }
    } else {
        IsFull = false;
        // Empty means no bird at all: a single bird left still has to be sorted.
        IsEmpty = branch.empty();
    }
    if (manager) manager->CheckLevelComplete();
}

// The list is taken by value, so the routine owns its copy across the waits.
platform::Routine SortBranch::flyAway(bool left, std::vector<Ref<GameObject>> birds) {
    co_await platform::wait(2.3);
    glm::vec2 target{left ? -20.f : 20.f, 0.f};
    if (BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get()) {
        // The same marker gives the facing by its rotation and the exit point by its position.
        platform::Transform* side = left ? manager->SaveRotationLeft.get() : manager->SaveRotationRight.get();
        if (side)
            target = glm::vec2(side->position());
        else
            platform::log::warn("bird sort: no {} fly-away target; birds leave sideways",
                                left ? "left" : "right");
    }
    // The birds as they were when the set completed: the list itself is cleared below.
    for (auto& ref : birds) {
        // A bird may have been destroyed during the waits.
        if (GameObject* bird = ref.get()) {
            if (auto* sortBird = bird->getComponent<SortBird>()) sortBird->FlyAway(target.x, target.y);
            bird->transform().setParent(nullptr, true);
        }
        co_await platform::wait(0.1);
    }
    // The order matters: lowering the flag and refreshing with the set still listed would start a
    // second fly-away. For four birds this point comes about 2.3 + 4 * 0.1 = 2.7 s after the set
    // completes.
    branch.clear();
    flyingAway_ = false;
    RefreshState();
}

void SortBranch::onMouseDown() {
    if (BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get())
        manager->OnBranchTapped(gameObject());
    else
        platform::log::warn("bird sort: branch '{}' pressed with no level manager", gameObject().name());
}

void SortBranch::onMouseUp() {
    if (BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get()) manager->ReleasePress();
}

}  // namespace birdsort
