#pragma once
// The level camera: keeps the whole board in view whatever the screen's shape.

#include "platform/core/component.h"

namespace birdsort {

class BoardCamera : public platform::Component {
public:
    // Half the board's width and height in world units (branch tips and labels included).
    float halfWidth = 3.7f;
    float halfHeight = 6.2f;

protected:
    void awake() override;
    void update() override;

private:
    void fit();
};

}  // namespace birdsort
