// Steers the way the player chose in Settings: turn (the stick's push sideways turns the
// crocodile, the default) or point (the crocodile heads the way the stick points on the screen;
// settings/PlayerSettings.h has the key). The choice is read on every frame, so a change made
// in the pause panel, or by the runner's `setpref`, takes hold on the next frame. Sits on the
// joystick's object.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class SteeringSetting : public Component {
public:
    void update() override;

    static void describe(Describe<SteeringSetting>&) {}
};

}  // namespace rb
