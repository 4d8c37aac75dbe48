/*
 * Moves a target object by the stick's deflection, turning it with x and walking it with y each
 * frame. The turn comes first, so the walk already follows the new heading.
 */
#include "platform/Joystick.h"

#include <algorithm>

#include "platform/Engine.h"

namespace rb {

void Joystick::press() {
    held = true;
    if (onPress.isSet()) onPress.invoke();
}

void Joystick::release() {
    held = false;
    // Centred before `onRelease` runs, so its handlers see a stick at rest and the next update
    // moves nothing.
    deflection = Vec2(0.0f);
    if (onRelease.isSet()) onRelease.invoke();
}

void Joystick::update() {
    GameObject* moved = target.get();
    if (moved == nullptr) return;
    const float dt = engine().deltaTime();
    if (horizontal.enabled && deflection.x != 0.0f) {
        moved->rotateLocal(Vec3(0.0f, deflection.x * horizontal.speed * dt, 0.0f));
    }
    if (vertical.enabled && deflection.y != 0.0f) {
        Vec3 flatForward = moved->forward();
        // Dropping the height keeps the walk level, and normalising keeps its speed when the
        // object looks up or down. Looking straight up leaves no direction, so it stays put.
        flatForward.y = 0.0f;
        if (glm::length(flatForward) > 1e-5f) {
            moved->setPosition(moved->position() +
                               glm::normalize(flatForward) * (deflection.y * vertical.speed * dt));
        }
    }
}

void Joystick::describe(Describe<Joystick>& d) {
    d.field("target", &Joystick::target)
        .field("onPress", &Joystick::onPress)
        .field("onRelease", &Joystick::onRelease)
        .field("centre", &Joystick::centre)
        .field("radius", &Joystick::radius)
        .field("deflection", &Joystick::deflection)
        .field("held", &Joystick::held);
    d.nestedField("horizontalEnabled", &Joystick::horizontal, &JoystickAxis::enabled)
        .nestedField("horizontalSpeed", &Joystick::horizontal, &JoystickAxis::speed)
        .nestedField("verticalEnabled", &Joystick::vertical, &JoystickAxis::enabled)
        .nestedField("verticalSpeed", &Joystick::vertical, &JoystickAxis::speed);
}

}  // namespace rb
