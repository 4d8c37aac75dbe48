/*
 * Copies the saved steering choice into the joystick beside it; any mode other than Point comes
 * out as Turn.
 */
#include "hud/SteeringSetting.h"

#include "hub/Engine.h"
#include "settings/PlayerSettings.h"
#include "ui/Joystick.h"

namespace rb {

void SteeringSetting::update() {
    Joystick& stick = needComponent<Joystick>(gameObject(), "Joystick");
    stick.steering =
        steeringMode(engine().settings()) == SteeringMode::Point ? Steering::Point : Steering::Turn;
}

}  // namespace rb
