#pragma once
// The molten faces a planet part shows inside its cracks once a neighbour has gone. They sit
// on the part's first child, which the attack controller hides when the part itself is hit;
// when the rest of the planet blows apart (its parts dissolve without being hit one by one)
// this hides them as their part starts to dissolve, so no molten husk stays behind.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace platform::render {
class DissolveEffect;
}

namespace planetsmash {

class PartCracks : public platform::Component {
protected:
    void start() override;
    void update() override;

private:
    platform::Ref<platform::render::DissolveEffect> part_;
};

}  // namespace planetsmash
