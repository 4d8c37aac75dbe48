#include "ui/Joystick.h"

#include <algorithm>

#include "physics/CharacterController.h"
#include "scene/World.h"

namespace rb {

void Joystick::press() {
    held = true;
    if (onPress.isSet()) onPress.invoke();
}

void Joystick::release() {
    held = false;
    deflection = Vec2(0.0f);
    if (onRelease.isSet()) onRelease.invoke();
}

void Joystick::update() {
    GameObject* moved = target.get();
    if (moved == nullptr) return;
    const float dt = world().deltaTime();
    if (horizontal.enabled && deflection.x != 0.0f) {
        moved->rotateLocal(Vec3(0.0f, deflection.x * horizontal.speed * dt, 0.0f));
    }
    if (vertical.enabled && deflection.y != 0.0f) {
        Vec3 flatForward = moved->forward();
        flatForward.y = 0.0f;
        if (glm::length(flatForward) > 1e-5f) {
            const Vec3 step = glm::normalize(flatForward) * (deflection.y * vertical.speed * dt);
            // Through the target's character controller when it has one, so it slides along
            // obstacles and follows the ground; otherwise straight on its transform.
            if (auto* controller = moved->getComponent<CharacterController>()) {
                controller->move(step);
            } else {
                moved->setPosition(moved->position() + step);
            }
        }
    }
}

void Joystick::describe(Describe<Joystick>& d) {
    d.field("target", &Joystick::target)
        .field("onPress", &Joystick::onPress)
        .field("onRelease", &Joystick::onRelease)
        .field("centre", &Joystick::centre)
        .field("radius", &Joystick::radius)
        .field("centreCss", &Joystick::centreCss)
        .field("radiusCss", &Joystick::radiusCss)
        .field("mirrored", &Joystick::mirrored)
        .field("deflection", &Joystick::deflection)
        .field("held", &Joystick::held)
        .field("restProgress", &Joystick::restProgress);
    d.nestedField("horizontalEnabled", &Joystick::horizontal, &JoystickAxis::enabled)
        .nestedField("horizontalSpeed", &Joystick::horizontal, &JoystickAxis::speed)
        .nestedField("verticalEnabled", &Joystick::vertical, &JoystickAxis::enabled)
        .nestedField("verticalSpeed", &Joystick::vertical, &JoystickAxis::speed);
}

}  // namespace rb
