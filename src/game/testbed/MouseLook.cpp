/*
 * Turns pointer movement into rotation, in one of three modes. Yaw is read back from the object or
 * added to it, while tilt is accumulated in rotationY and written out whole.
 */
#include "testbed/MouseLook.h"

#include "hub/Engine.h"
#include "physics/RigidBody.h"

namespace rb {
namespace {

float clampTo(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

void MouseLook::start() {
    if (RigidBody* body = gameObject().getComponent<RigidBody>()) body->freezeRotation = true;
}

void MouseLook::addTilt(float pointerY) {
    // The sum itself is clamped, so input past a limit is not saved up and moving back takes
    // effect at once.
    rotationY = clampTo(rotationY + pointerY * sensitivityY, minimumY, maximumY);
}

void MouseLook::update() {
    const Input& input = engine().input();
    GameObject& object = gameObject();
    switch (axes) {
        case RotationAxes::MouseXAndY: {
            const float yaw =
                object.localEulerAngles().y + input.pointerAxis("Mouse X") * sensitivityX;
            addTilt(input.pointerAxis("Mouse Y"));
            // Negated because a positive rotationY, the view tilted up, is a negative turn about
            // X.
            object.setLocalEulerAngles(Vec3(-rotationY, yaw, 0.0f));
            break;
        }
        case RotationAxes::MouseX:
            object.rotateLocal(Vec3(0.0f, input.pointerAxis("Mouse X") * sensitivityX, 0.0f));
            break;
        default:  // MouseY, and any value a scene set by number
            addTilt(input.pointerAxis("Mouse Y"));
            // The current yaw is passed back in so that setting the tilt does not reset it.
            object.setLocalEulerAngles(Vec3(-rotationY, object.localEulerAngles().y, 0.0f));
            break;
    }
}

}  // namespace rb
