// Keyboard walking through the engine's character controller: W walks forward, S back, A and
// D strafe (the character never turns), LeftShift doubles the speed, Space jumps. One key moves
// at a time, W first. In the air only W still pushes forward.
//
// The vertical speed is kept from frame to frame and is never reset on landing: it falls to the
// limit of 15 units per second and stays there, pressing the character into the ground, so a
// character that walks off a ledge falls at full speed at once. A jump sets it to 7 upwards.
#pragma once

#include "base/Math.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class CharacterController;

class CharacterMovement : public Component {
public:
    float speed = 7.0f;                         // ground speed, and the upward speed of a jump
    float gravity = 15.0f;                      // downward pull, and the limit of the falling speed
    CharacterController* controller = nullptr;  // the one on this object, fetched at start
    Vec3 moveDirection{0.0f};                   // only its Y, the vertical speed, ever changes

    void start() override;
    void update() override;

    // Nothing is set from the scene.
    static void describe(Describe<CharacterMovement>&) {}

private:
    CharacterController& needController() const;
};

}  // namespace rb
