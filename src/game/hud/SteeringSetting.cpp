#include "hud/SteeringSetting.h"

#include "hub/Engine.h"
#include "ui/Joystick.h"

namespace rb {

void SteeringSetting::update() {
    Joystick& stick = needComponent<Joystick>(gameObject(), "Joystick");
    stick.steering =
        engine().settings().getInt(kSteeringModeKey, 0) == 1 ? Steering::Point : Steering::Turn;
}

}  // namespace rb
