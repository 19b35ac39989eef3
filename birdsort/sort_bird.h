#pragma once
// A bird on the board: plays its idle, flight and landing animations and flies either to
// a landing point of a branch or away off the board. Its first child is its visual; the
// facing of a branch's side is applied to that child.

#include <string_view>

#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/time/routine.h"

namespace platform {
class Animation;
}

namespace birdsort {

class SortBird : public platform::Component {
public:
    // ---- scene data ----
    int BirdID = 0;  // the kind; birds of one kind share it

    // ---- state ----
    int idleIndex = 0;                                   // idle animation chosen at start, 0..2
    platform::Ref<platform::Animation> animationPlayer;  // the first one on the bird or below

    // Starts the flight to a landing point at world (x, y). A new flight replaces a running one.
    void FlyToSlot(float x, float y);
    // Starts the flight off the board toward world (x, y); the bird is deactivated at its end.
    void FlyAway(float x, float y);

    // True while a flight (to a slot or away) runs, landing included.
    bool flying() const;

protected:
    void start() override;

private:
    platform::Routine flyToSlot(glm::vec2 target);
    platform::Routine flyAway(glm::vec2 target);
    platform::Routine glide(glm::vec2 target);
    void play(std::string_view animation);
    void playIdle(int index);
    void faceSide();
    void leaveMovingList();

    platform::RoutineHandle flight_;
};

}  // namespace birdsort
