// The on-screen joystick. It has a horizontal and a vertical axis, each with an enable switch
// and a speed, and it moves its target itself: the vertical axis drives the target forward at
// axis x speed units per second, the horizontal axis turns it at axis x speed degrees per
// second. Pressing and releasing the stick fire the scene's bindings. The stick's deflection
// comes from a finger (or the mouse) on the stick, or from the arrow keys and WASD.
#pragma once

#include "scene/Binding.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

struct JoystickAxis {
    bool enabled = true;
    float speed = 5.0f;
};

class Joystick : public Component {
public:
    ObjectRef target;
    JoystickAxis horizontal{true, 120.0f};
    JoystickAxis vertical{true, 5.0f};
    Binding onPress;
    Binding onRelease;
    // Where the stick sits on screen, as a fraction of the safe area's height from its lower
    // left corner, and its radius in the same unit.
    Vec2 centre{0.18f, 0.22f};
    float radius = 0.13f;
    // Or, when radiusCss is above 0, in CSS pixels from the safe area's lower left corner, so
    // the stick is the size of a thumb on every screen whatever its shape or density.
    Vec2 centreCss{0.0f};
    float radiusCss = 0.0f;
    // Placed from the lower right corner instead, as a mirror image (a left-handed layout).
    bool mirrored = false;

    // The stick's deflection, each -1 to 1 (up and right positive).
    Vec2 deflection{0.0f};
    bool held = false;
    // While the game has taken the stick away for a while: how far the wait has gone, 0 to 1.
    // The stick is drawn dimmed with a ring of dots that fills as its control comes back.
    // Below 0 (the usual) the stick is not resting.
    float restProgress = -1.0f;
    bool resting() const { return restProgress >= 0.0f; }

    // Called by the interface toolkit as a finger or the keys move the stick.
    void press();
    void moveTo(Vec2 newDeflection) { deflection = newDeflection; }
    void release();

    void update() override;

    static void describe(Describe<Joystick>& d);
};

}  // namespace rb
