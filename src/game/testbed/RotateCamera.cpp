#include "testbed/RotateCamera.h"

#include "hub/Engine.h"

namespace rb {

void RotateCamera::start() {
    rotationAmount = 190.0f;
    rotationSpeed = 0.4f;
    gameObject().setEulerAngles(destEuler);
}

void RotateCamera::update() {
    currEuler = lerpClamped(currEuler, destEuler, engine().deltaTime() * rotationSpeed);
    gameObject().setEulerAngles(currEuler);
    // The first frame eases towards the scene's angles; from then on towards the target yaw.
    destEuler.y = rotationAmount;
}

}  // namespace rb
