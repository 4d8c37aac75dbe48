// Turn-and-drive on the keys, writing the position directly (no collision, no gravity):
// Left/A and Right/D turn at 4 x itsVelocity degrees per second (120), Up/W and Down/S drive
// at itsVelocity units per second (30) along the facing, and the object is held inside the
// square from -50 to 50 in X and Z. Left wins over right; forward and back cancel out.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class charactercontroller : public Component {
public:
    float itsVelocity = 30.0f;

    void update() override;

    static void describe(Describe<charactercontroller>& d) {
        d.field("itsVelocity", &charactercontroller::itsVelocity);
    }
};

}  // namespace rb
