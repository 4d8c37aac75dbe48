/*
 * Moves a character from the keyboard in two parts each frame: first the vertical speed is updated
 * and applied, then the keys are read according to whether the body is grounded.
 */
#include "testbed/CharacterMovement.h"

#include "hub/Engine.h"
#include "physics/CharacterController.h"

namespace rb {

void CharacterMovement::start() { controller = gameObject().getComponent<CharacterController>(); }

CharacterController& CharacterMovement::needController() const {
    if (controller == nullptr)
        failStep("object \"" + gameObject().name() + "\" has no CharacterController");
    return *controller;
}

void CharacterMovement::update() {
    const float dt = engine().deltaTime();
    const Input& input = engine().input();
    GameObject& self = gameObject();

    // The last subtraction may take the speed a little past the limit.
    if (moveDirection.y > -gravity) moveDirection.y -= gravity * dt;
    CharacterController& body = needController();
    // The fall is applied before isGrounded is asked below, on the ground as well as in the air.
    body.move(moveDirection * dt);

    const Vec3 forward = self.forward();
    const Vec3 left = self.transformDirection(-kRight);
    const float run = input.keyHeld("LeftShift") ? 2.0f : 1.0f;

    if (body.isGrounded()) {
        if (input.keyDown("Space")) {
            // This frame's vertical move is already done, so the rise begins on the next update.
            moveDirection.y = speed;  // a jump, and nothing else this frame
            return;
        }
        struct Walk {
            const char* key;
            Vec3 velocity;
        };
        const Walk walks[] = {{"W", forward * speed},
                              {"S", forward * -speed},
                              {"A", left * speed},
                              {"D", left * -speed}};
        // The order of the rows is the priority: with W and D both held, the break leaves W alone
        // in effect.
        for (const Walk& walk : walks) {
            if (input.keyHeld(walk.key)) {
                // simpleMove is given a velocity, without the frame time that the distances passed
                // to move are multiplied by.
                body.simpleMove(walk.velocity * run);
                break;
            }
        }
        return;
    }
    if (input.keyHeld("W")) body.move(forward * dt * speed * run);
}

}  // namespace rb
