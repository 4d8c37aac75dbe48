// The on-screen joystick. It has a horizontal and a vertical axis, each with an enable switch
// and a speed, and it moves its target itself: the vertical axis drives the target forward at
// up to its speed in units per second, the horizontal axis turns it at up to its speed in
// degrees per second. Pressing and releasing the stick fire the scene's bindings. The stick's
// deflection comes from a finger (or the mouse) on the stick, or from the arrow keys and WASD.
//
// How a push becomes steering (docs/interface.md draws the curves). A thumb is never quite
// still nor quite centred: inside `deadZone` (a share of the radius) the stick does nothing,
// and from there to the rim its reach counts from 0 to 1. The turn follows `turnCurve`, a blend
// of a straight line (0) and a cube (1), so a small push makes a small turn and a full push the
// full rate; and it builds up over `turnRampSeconds` instead of jumping. Easing off or letting
// go takes effect at once, so a turn never runs on past the thumb. With all three at 0 the
// deflection is used as it is.
//
// Two ways to steer. Turn: the push sideways turns the target, the push forward drives it.
// Point: the target heads the way the stick points on the screen, turning at up to the same
// rate, and drives by how far the stick is pushed, the less the farther it still has to turn.
// The way is read in `camera`'s view (the target's own when there is none) as it was when the
// push left the dead zone: a follow camera swings round behind its target, and a way read
// afresh every frame would chase it round for ever.
#pragma once

#include "scene/Binding.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

struct JoystickAxis {
    bool enabled = true;
    float speed = 5.0f;
};

enum class Steering { Turn, Point };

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

    float deadZone = 0.0f;
    float turnCurve = 0.0f;
    float turnRampSeconds = 0.0f;
    Steering steering = Steering::Turn;
    ObjectRef camera;

    // The stick's deflection, each -1 to 1 (up and right positive): where the thumb is.
    Vec2 deflection{0.0f};
    bool held = false;
    // What the stick did to its target in the last frame: the turn as a share of the full
    // rate (right positive) and the drive as a share of the full speed (forward positive).
    Vec2 steer{0.0f};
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

private:
    // The steering wanted this frame, before the ramp: turn share and drive share.
    Vec2 wantedSteer(const GameObject& moved, Vec2 reach, float dt);

    bool wayRead_ = false;  // point steering: the way in view has been read for this push
    float viewYawDeg_ = 0.0f;
};

// The deflection as it counts once the dead zone is taken off: 0 inside it, and from its edge
// out to the rim rising from 0 to the full length, in the same direction.
Vec2 outsideDeadZone(Vec2 deflection, float deadZone);
// A sideways reach (-1 to 1) as a share of the full turn rate.
float turnResponse(float reach, float curve);
// One step of a ramp: towards a larger value the same way by at most `step`; to a smaller one,
// or to 0, at once; the other way, from 0 by at most `step`. Nothing overshoots the input.
float rampTowards(float current, float wanted, float step);

}  // namespace rb
