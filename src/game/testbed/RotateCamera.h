// A slow establishing swing: the object's Euler angles ease from where the scene placed it
// towards a yaw of 190 degrees, covering 0.4 of the remaining way per second of game time, so
// the turn slows as it arrives and never overshoots. The angles ease as plain numbers, the
// long way round if need be, and stand still while the game is paused.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class RotateCamera : public Component {
public:
    float rotationAmount = 190.0f;  // target yaw; reset when the component starts
    float rotationSpeed = 0.4f;     // share of the way per second; reset when it starts
    Vec3 destEuler{0.0f};
    Vec3 currEuler{0.0f};  // eased angles, carried from frame to frame

    void start() override;
    void update() override;

    static void describe(Describe<RotateCamera>& d) {
        d.field("rotationAmount", &RotateCamera::rotationAmount)
            .field("rotationSpeed", &RotateCamera::rotationSpeed)
            .field("destEuler", &RotateCamera::destEuler);
    }
};

}  // namespace rb
