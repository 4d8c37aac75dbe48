/*
 * Turns the stick's deflection into motion of the target once per update: the dead zone comes off,
 * wantedSteer picks a turn and a drive share for the steering mode, the turn is ramped, then the
 * target is rotated and moved. Pressing and releasing set state and fire the bindings but leave
 * the motion to the next update. The free functions hold the arithmetic and keep no state.
 */
#include "ui/Joystick.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "physics/CharacterController.h"
#include "scene/World.h"

namespace rb {
namespace {

// Which way an object faces seen from above, in degrees, growing as it turns right.
float yawDeg(const GameObject& object) {
    const Vec3 forward = object.forward();
    // Gives 0 along +z and 90 along +x.
    return glm::degrees(std::atan2(forward.x, forward.z));
}

// An angle brought into -180 to 180.
float wrapDeg(float angle) {
    // The remainder is under a full turn either way, so one correction is enough: 350 becomes -10.
    angle = std::fmod(angle, 360.0f);
    if (angle > 180.0f) angle -= 360.0f;
    if (angle < -180.0f) angle += 360.0f;
    return angle;
}

}  // namespace

float rampTowards(float current, float wanted, float step) {
    // From 0.8 towards -1 with a step of 0.1 this gives -0.1: the old turn is dropped, not wound
    // down.
    if (current * wanted <= 0.0f) return std::clamp(wanted, -step, step);
    if (std::abs(wanted) <= std::abs(current)) return wanted;
    return std::abs(wanted) - std::abs(current) <= step ? wanted
                                                        : current + std::copysign(step, wanted);
}

Vec2 outsideDeadZone(Vec2 deflection, float deadZone) {
    if (deadZone <= 0.0f) return deflection;
    const float length = glm::length(deflection);
    if (length <= deadZone || deadZone >= 1.0f) return Vec2(0.0f);
    // With a dead zone of 0.2, a length of 0.6 counts as 0.4 / 0.8 = 0.5.
    const float reach = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return deflection * (reach / length);
}

float turnResponse(float reach, float curve) {
    if (curve <= 0.0f) return reach;
    const float k = std::min(curve, 1.0f);
    const float t = std::min(std::abs(reach), 1.0f);
    // The two terms sum to 1 at full reach whatever the curve; at curve 0.5, half reach gives 0.25
    // + 0.0625 = 0.3125.
    return std::copysign((1.0f - k) * t + k * t * t * t, reach);
}

void Joystick::press() {
    held = true;
    wayRead_ = false;
    if (onPress.isSet()) onPress.invoke();
}

void Joystick::release() {
    held = false;
    // Centred before the binding fires, so a handler already sees the stick at rest.
    deflection = Vec2(0.0f);
    if (onRelease.isSet()) onRelease.invoke();
}

Vec2 Joystick::wantedSteer(const GameObject& moved, Vec2 reach, float dt) {
    if (steering == Steering::Turn) return Vec2(turnResponse(reach.x, turnCurve), reach.y);

    const float pushed = glm::length(reach);
    if (pushed <= 0.0f) {
        // Back inside the dead zone the push is over, and the next one reads the view afresh.
        wayRead_ = false;
        return Vec2(0.0f);
    }
    if (!wayRead_) {
        const GameObject* view = camera.get();
        viewYawDeg_ = yawDeg(view != nullptr ? *view : moved);
        wayRead_ = true;
    }
    const float wantedYaw = viewYawDeg_ + glm::degrees(std::atan2(reach.x, reach.y));
    const float toTurn = wrapDeg(wantedYaw - yawDeg(moved));
    // No more than the rest of the way in one frame, so it comes to rest facing there.
    const float fullTurn = horizontal.speed * dt;
    // At 120 degrees per second and a frame of 1/60 s a full turn is 2 degrees, so 1 degree left
    // asks for 0.5.
    const float turn = fullTurn > 0.0f ? std::clamp(toTurn / fullTurn, -1.0f, 1.0f) : 0.0f;
    // Facing 60 degrees off drives at half the push; from 90 degrees on the target turns on the
    // spot.
    const float drive = pushed * std::max(std::cos(glm::radians(toTurn)), 0.0f);
    return Vec2(turn, drive);
}

void Joystick::update() {
    GameObject* moved = target.get();
    if (moved == nullptr) return;
    const float dt = world().deltaTime();
    if (dt <= 0.0f) return;  // paused: the ramp stands still with the game
    const Vec2 wanted = wantedSteer(*moved, outsideDeadZone(deflection, deadZone), dt);
    // A ramp of 0.5 s at 0.02 s per frame gives steps of 0.04; without a ramp the huge step lets
    // any turn through at once.
    const float rampStep =
        turnRampSeconds > 0.0f ? dt / turnRampSeconds : std::numeric_limits<float>::max();
    steer.x = horizontal.enabled ? rampTowards(steer.x, wanted.x, rampStep) : 0.0f;
    steer.y = vertical.enabled ? wanted.y : 0.0f;

    if (steer.x != 0.0f) {
        // Turning comes before the forward direction is read, so the drive follows this frame's
        // heading.
        moved->rotateLocal(Vec3(0.0f, steer.x * horizontal.speed * dt, 0.0f));
    }
    if (steer.y != 0.0f) {
        Vec3 flatForward = moved->forward();
        flatForward.y = 0.0f;
        // A target facing straight up or down has no level direction to normalize, so it does not
        // drive.
        if (glm::length(flatForward) > 1e-5f) {
            const Vec3 step = glm::normalize(flatForward) * (steer.y * vertical.speed * dt);
            // Through the target's character controller when it has one, so it slides along
            // obstacles and follows the ground; otherwise straight on its transform.
            if (auto* controller = moved->getComponent<CharacterController>()) {
                controller->move(step);
            } else {
                moved->setPosition(moved->position() + step);
            }
        }
    }
}

void Joystick::describe(Describe<Joystick>& d) {
    d.field("target", &Joystick::target)
        .field("onPress", &Joystick::onPress)
        .field("onRelease", &Joystick::onRelease)
        .field("centre", &Joystick::centre)
        .field("radius", &Joystick::radius)
        .field("centreCss", &Joystick::centreCss)
        .field("radiusCss", &Joystick::radiusCss)
        .field("deadZone", &Joystick::deadZone)
        .field("turnCurve", &Joystick::turnCurve)
        .field("turnRampSeconds", &Joystick::turnRampSeconds)
        .enumField("steering", &Joystick::steering, {"Turn", "Point"})
        .field("camera", &Joystick::camera)
        .field("mirrored", &Joystick::mirrored)
        .field("deflection", &Joystick::deflection)
        .field("held", &Joystick::held)
        .field("steer", &Joystick::steer)
        .field("restProgress", &Joystick::restProgress);
    d.nestedField("horizontalEnabled", &Joystick::horizontal, &JoystickAxis::enabled)
        .nestedField("horizontalSpeed", &Joystick::horizontal, &JoystickAxis::speed)
        .nestedField("verticalEnabled", &Joystick::vertical, &JoystickAxis::enabled)
        .nestedField("verticalSpeed", &Joystick::vertical, &JoystickAxis::speed);
}

}  // namespace rb
