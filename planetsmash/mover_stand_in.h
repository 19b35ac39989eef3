#pragma once
// Stand-ins for two of the shared behaviours until that folder is on main: the straight-line
// mover the projectiles add and the spinner of the selection screen's planets. Same names,
// namespace and fields, so switching is this include and nothing else; remove the file then.

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/time/time.h"

namespace behaviours {

// Moves straight toward `target` by at most `speed` x frame time each frame and lands
// exactly on it.
class MoveTowardsTarget : public platform::Component {
public:
    float speed = 1;  // units per second
    platform::Ref<platform::Transform> target;

protected:
    void update() override {
        platform::Transform* t = target.get();
        if (!t) return;
        const float step = speed * static_cast<float>(platform::Time::deltaTime());
        transform().setPosition(platform::math::moveTowards(transform().position(), t->position(), step));
    }
};

// Turns about the world up axis by `speed` degrees per second.
class UpAxisSpinner : public platform::Component {
public:
    float speed = 10;  // degrees per second

protected:
    void update() override {
        transform().rotate(platform::math::kUp, speed * static_cast<float>(platform::Time::deltaTime()),
                           platform::Space::World);
    }
};

}  // namespace behaviours
