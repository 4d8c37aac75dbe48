// Shows that the stick is resting. After a catch the crocodile eats and the game takes the
// stick away (both its axes off) for a while; during that wait the stick is drawn dimmed with a
// ring that fills as control comes back, so a player who pushes it sees why nothing moves.
// Sits on the joystick's object.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class RestingStick : public Component {
public:
    // How long a catch keeps the stick from the player.
    float lockSeconds = 6.5f;

    void lateUpdate() override;

    static void describe(Describe<RestingStick>& d) {
        d.field("lockSeconds", &RestingStick::lockSeconds);
    }

private:
    double restingSince_ = -1.0;
};

}  // namespace rb
