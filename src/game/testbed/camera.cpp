#include "testbed/camera.h"

#include <algorithm>

#include "hub/Engine.h"
#include "physics/Physics.h"

namespace rb {
namespace {

// Shares of the remaining way covered in one frame; they follow the frame rate on purpose.
constexpr float kPivotEase = 0.1f;
constexpr float kAimAdjustEase = 0.1f;
constexpr float kAimAdjustRelax = 0.08f;
constexpr float kAimMarkerDistance = 10.0f;

// Low bound first, as the camera's limits have always been applied.
float clampTo(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

}  // namespace

float camera::ClampAngle(float angle, float min, float max) {
    if (angle < -360.0f) angle += 360.0f;
    if (angle > 360.0f) angle -= 360.0f;
    return clampTo(angle, min, max);
}

void camera::loaded() { scene().keepAcrossLoads(gameObject()); }

void camera::start() {
    MCamera = &gameObject();
    y = 9.0f;
    currentDistance = distance;
    desiredDistance = distance;
    correctedDistance = distance;
    CanControll = true;
}

void camera::adjustAim() {
    // Looking steeply up or down eases a small correction in; the block whose threshold is
    // not passed eases it back out in the same frame.
    const Vec3 none{0.0f};
    if (AdjustAimUpAfter != 0.0f && AdjustAimUp != none) {
        AdjustAimVector = yAim < AdjustAimUpAfter
                              ? lerpClamped(AdjustAimVector, AdjustAimUp, kAimAdjustEase)
                              : lerpClamped(AdjustAimVector, none, kAimAdjustRelax);
    }
    if (AdjustAimDownAfter != 0.0f && AdjustAimDown != none) {
        AdjustAimVector = yAim > AdjustAimDownAfter
                              ? lerpClamped(AdjustAimVector, AdjustAimDown, kAimAdjustEase)
                              : lerpClamped(AdjustAimVector, none, kAimAdjustRelax);
    }
}

Vec3 camera::shoulderOffset() const {
    if (!IsAimed) return IsCrouched ? PivotCrouch : Pivot;
    if (!IsCrouched) return AimPivot;
    return IsAimedInCoverLeft ? AimInCoverLeftPivot : AimCrouchPivot;
}

void camera::lateUpdate() {
    if (!CanControll) return;
    const GameObject* target = LookAt.get();
    if (target == nullptr) return;  // no target in this scene: stay put
    const Input& input = engine().input();

    // Tilt and turn from the drag axes; the gains apply once per frame.
    const float tilt = input.onScreenAxis("Mouse Y");
    if (IsAimed) {
        yAim = ClampAngle(yAim + tilt * ySpeed * -0.01f, static_cast<float>(yAimMinLimit),
                          static_cast<float>(yAimMaxLimit));
    } else {
        y = ClampAngle(y + tilt * ySpeed * -0.02f, static_cast<float>(yMinLimit),
                       static_cast<float>(yMaxLimit));
        yAim = y;
    }
    xAim += input.onScreenAxis("Mouse X") * xSpeed * -0.01f;
    x = -xAim;
    const Quat rotation = quatFromEuler(Vec3(IsAimed ? yAim : y, x, 0.0f));

    desiredDistance = clampTo(currentDistance, minDistance, maxDistance);
    correctedDistance = desiredDistance;

    adjustAim();
    diffPivot = lerpClamped(diffPivot, shoulderOffset(), kPivotEase);

    // Back from the target's head along the rotated shoulder offset.
    const Vec3 targetPosition = target->position();
    const Vec3 offset = rotation * (diffPivot + AdjustAimVector) * desiredDistance;
    Vec3 placed = targetPosition - (offset + Vec3(0.0f, -targetHeight, 0.0f));

    // A wall between the head and the camera pulls the camera onto the wall. The target itself
    // or another camera in the way does not, and hides whatever lies behind it.
    const Vec3 head{targetPosition.x, targetPosition.y + targetHeight, targetPosition.z};
    RaycastHit hit;
    if (engine().physics().raycast(scene(), head, placed, hit) && hit.tag() != "Player" &&
        hit.tag() != "MainCamera") {
        placed = hit.point;
        correctedDistance = glm::length(hit.point - head);
        // A hit never shortens the distance carried to the next frame.
        currentDistance = std::max(currentDistance, correctedDistance);
    } else {
        currentDistance = correctedDistance;
    }

    MCamera->setRotation(rotation);
    MCamera->setPosition(placed);
    if (GameObject* marker = AimTarget.get()) {
        marker->setPosition(MCamera->position() + MCamera->forward() * kAimMarkerDistance);
    }
}

void camera::describe(Describe<camera>& d) {
    d.field("IsAimed", &camera::IsAimed)
        .field("IsAimedInCoverLeft", &camera::IsAimedInCoverLeft)
        .field("IsCrouched", &camera::IsCrouched)
        .field("CanControll", &camera::CanControll)
        .field("LookAt", &camera::LookAt)
        .field("MCamera", &camera::MCamera)
        .field("AimTarget", &camera::AimTarget)
        .field("targetHeight", &camera::targetHeight)
        .field("distance", &camera::distance)
        .field("maxDistance", &camera::maxDistance)
        .field("minDistance", &camera::minDistance)
        .field("xSpeed", &camera::xSpeed)
        .field("ySpeed", &camera::ySpeed)
        .field("yMinLimit", &camera::yMinLimit)
        .field("yMaxLimit", &camera::yMaxLimit)
        .field("yAimMinLimit", &camera::yAimMinLimit)
        .field("yAimMaxLimit", &camera::yAimMaxLimit)
        .field("Pivot", &camera::Pivot)
        .field("PivotCrouch", &camera::PivotCrouch)
        .field("AimPivot", &camera::AimPivot)
        .field("AimCrouchPivot", &camera::AimCrouchPivot)
        .field("AimInCoverLeftPivot", &camera::AimInCoverLeftPivot)
        .field("AdjustAimUpAfter", &camera::AdjustAimUpAfter)
        .field("AdjustAimUp", &camera::AdjustAimUp)
        .field("AdjustAimDownAfter", &camera::AdjustAimDownAfter)
        .field("AdjustAimDown", &camera::AdjustAimDown);
}

}  // namespace rb
