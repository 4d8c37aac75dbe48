/*
 * Copies the left-handed setting into the Joystick and UiRect of each listed object, both at start
 * and on every update.
 */
#include "settings/HandedLayout.h"

#include "hub/Engine.h"
#include "settings/PlayerSettings.h"
#include "ui/Joystick.h"
#include "ui/UiRect.h"

namespace rb {

void HandedLayout::apply() {
    mirrored = leftHanded(engine().settings());
    for (const ObjectRef& control : Swapped) {
        bool placed = false;
        if (auto* stick = control->getComponent<Joystick>()) {
            stick->mirrored = mirrored;
            placed = true;
        }
        if (auto* rect = control->getComponent<UiRect>()) {
            rect->mirrored = mirrored;
            placed = true;
        }
        // An object may have both components, and then both are mirrored; having neither counts as
        // a failure.
        if (!placed) failStep(control->name() + " has neither a Joystick nor a UiRect to mirror");
    }
}

}  // namespace rb
