/*
 * Turns, drives and then clamps the object once per frame, carrying nothing between frames but the
 * object's own transform. The turn comes before the drive, which asks for the facing afterwards,
 * and the clamp comes last so that it acts on the position the drive has written.
 */
#include "testbed/charactercontroller.h"

#include "hub/Engine.h"

namespace rb {
namespace {

constexpr float kTurnPerSpeed = 4.0f;  // degrees per second for each unit of drive speed
constexpr float kAreaHalfSize = 50.0f;

}  // namespace

void charactercontroller::update() {
    const float dt = engine().deltaTime();
    const Input& input = engine().input();
    GameObject& self = gameObject();
    const auto held = [&input](const char* arrow, const char* letter) {
        return input.keyHeld(arrow) || input.keyHeld(letter);
    };

    // With itsVelocity at 30, a frame of 0.02 s turns 4 x 30 x 0.02 = 2.4 degrees.
    const float turnDeg = kTurnPerSpeed * itsVelocity * dt;
    if (held("Left", "A")) {
        self.rotateLocal(Vec3(0.0f, -turnDeg, 0.0f));
    } else if (held("Right", "D")) {
        self.rotateLocal(Vec3(0.0f, turnDeg, 0.0f));
    }
    if (held("Down", "S")) self.setPosition(self.position() - self.forward() * dt * itsVelocity);
    if (held("Up", "W")) self.setPosition(self.position() + self.forward() * dt * itsVelocity);

    // Each bound reads the position afresh; the height is never touched.
    const auto clampAxis = [&self](int axis) {
        Vec3 p = self.position();
        if (p[axis] >= kAreaHalfSize) {
            p[axis] = kAreaHalfSize;
            self.setPosition(p);
        }
        p = self.position();
        if (p[axis] <= -kAreaHalfSize) {
            p[axis] = -kAreaHalfSize;
            self.setPosition(p);
        }
    };
    // Axis 2 is Z and axis 0 is X: (53, 7, -61) ends as (50, 7, -50).
    clampAxis(2);
    clampAxis(0);
}

}  // namespace rb
