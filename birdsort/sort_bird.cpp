/*
 * Moves a bird along a straight line in a routine and picks the clip for each stage. Both kinds of
 * flight share glide(): a flight to a slot then turns the bird, lands and idles, while a flight
 * away ends by deactivating it. One handle holds the current flight, so starting another replaces
 * it. Clips, flight time and facings come from the level manager, with constants standing in for
 * the clips and time when there is none.
 */
#include "birdsort/sort_bird.h"

#include <algorithm>

#include "birdsort/bird_sort_manager.h"
#include "birdsort/constants.h"
#include "birdsort/sort_branch.h"
#include "platform/anim/animation.h"
#include "platform/core/random.h"
#include "platform/log.h"
#include "platform/time/time.h"

namespace birdsort {

using platform::GameObject;

namespace {

// Seconds a flight takes when there is no level manager.
constexpr double kDefaultFlight = 3.0;

}  // namespace

void SortBird::start() {
    idleIndex = platform::Random::range(0, 3);
    animationPlayer = getComponentInChildren<platform::Animation>(true);
    // States the bird's animation doesn't have are skipped.
    if (platform::Animation* a = animationPlayer.get())
        for (const char* name : kHalfSpeedStates)
            if (platform::AnimationState* state = a->state(name)) state->speed = 0.5f;
    playIdle(idleIndex);
}

void SortBird::FlyToSlot(float x, float y) {
    // Two running flights would both set the position each frame. A stopped flight never reaches
    // its own leaveMovingList(), so the bird stays listed until the new one lands.
    stopRoutine(flight_);
    flight_ = startRoutine(flyToSlot({x, y}));
}

void SortBird::FlyAway(float x, float y) {
    stopRoutine(flight_);
    // A bird that leaves the board is no longer on its way to a landing point.
    leaveMovingList();
    flight_ = startRoutine(flyAway({x, y}));
}

bool SortBird::flying() const {
    return isRoutineRunning(flight_);
}

// The flight itself: the fly clip, then a straight line to `target` over the manager's
// flight time (scaled).
platform::Routine SortBird::glide(glm::vec2 target) {
    play(BirdSortManager::BIRDMANAGER ? BirdSortManager::BIRDMANAGER->Fly : kFlyAnimation);
    const double duration =
        BirdSortManager::BIRDMANAGER ? BirdSortManager::BIRDMANAGER->FlySpeed : kDefaultFlight;
    // Taken once, so the path stays straight from where the bird was, even if that was mid-flight.
    const glm::vec2 from(transform().position());
    double t = 0;
    // The loop ends without placing the bird at the target: with a 1 s flight and 0.25 s frames
    // the last fraction is 0.75. A duration of 0 skips the loop, so nothing is divided by it.
    while (t < duration) {
        const float f = static_cast<float>(std::clamp(t / duration, 0.0, 1.0));
        transform().setPosition(glm::vec3(from + (target - from) * f, 0.f));
        t += platform::Time::deltaTime();
        co_await platform::nextFrame();
    }
}

platform::Routine SortBird::flyToSlot(glm::vec2 target) {
    co_await glide(target);
    // Landing: this bird turns to the side of the branch it now sits on.
    faceSide();
    play(BirdSortManager::BIRDMANAGER ? BirdSortManager::BIRDMANAGER->Landing : kLandingAnimation);
    co_await platform::wait(0.5);
    // Closes the gap that glide() leaves.
    transform().setPosition(glm::vec3(target, 0.f));
    playIdle(platform::Random::range(0, 3));
    leaveMovingList();
}

platform::Routine SortBird::flyAway(glm::vec2 target) {
    co_await glide(target);
    // Last statement: deactivation stops this routine.
    gameObject().setActive(false);
}

// Reads the side from the parent, so the bird must already be a child of its new branch when it
// lands.
void SortBird::faceSide() {
    BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get();
    GameObject* parent = gameObject().parentObject();
    SortBranch* branch = parent ? parent->getComponent<SortBranch>() : nullptr;
    if (!manager || !branch || gameObject().childCount() == 0) return;
    platform::Transform* side = branch->IsLeftBranch    ? manager->SaveRotationLeft.get()
                                : branch->IsRightBranch ? manager->SaveRotationRight.get()
                                                        : nullptr;
    if (side) gameObject().childAt(0)->transform().setRotation(side->rotation());
}

void SortBird::leaveMovingList() {
    if (BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get()) {
        GameObject* self = &gameObject();
        // Also drops references whose bird no longer exists.
        std::erase_if(manager->MovingBirds,
                      [self](const platform::Ref<GameObject>& b) { return b.get() == self || !b; });
    }
}

void SortBird::play(std::string_view animation) {
    if (platform::Animation* a = animationPlayer.get()) a->play(animation);
}

void SortBird::playIdle(int index) {
    BirdSortManager* manager = BirdSortManager::BIRDMANAGER.get();
    // Keeps the index within the three idle clips: -1 becomes 0 and 5 becomes 2.
    const int i = std::clamp(index, 0, 2);
    play(manager ? std::string_view(manager->IdleAnimations[i]) : std::string_view(kIdleAnimations[i]));
}

}  // namespace birdsort
