// The level interface for either hand. A right-handed player steers with the left thumb and
// presses Nitro with the right; a left-handed one (the "LeftHanded" setting) has the interface
// as in a mirror: the stick on the right, Nitro on the left, and the scene's other controls
// (the counter, the buttons' column) swapped with them so that none comes into the stick's
// reach. Each object listed is placed as the mirror image of its authored place. The setting is
// read on every frame, so a change made in the pause panel is there on resume.
#pragma once

#include <vector>

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class HandedLayout : public Component {
public:
    // Objects with a Joystick or a UiRect, mirrored together.
    std::vector<ObjectRef> Swapped;

    // Whether the layout is mirrored now, for the runner.
    bool mirrored = false;

    void start() override { apply(); }
    void update() override { apply(); }

    static void describe(Describe<HandedLayout>& d) {
        d.field("Swapped", &HandedLayout::Swapped).field("mirrored", &HandedLayout::mirrored);
    }

private:
    void apply();
};

}  // namespace rb
