#include "view/SmoothFollow.h"

#include <algorithm>
#include <cmath>

#include "base/SameMath.h"
#include "physics/Physics.h"
#include "physics/Terrain.h"
#include "scene/World.h"

namespace rb {
namespace {

// How much of the way to its goal an eased value covers in `dt` at `rate` per second; the same
// over a second whatever the frame rate.
float ease(float rate, float dt) { return 1.0f - same::exp(-std::max(rate, 0.0f) * dt); }

// Eases an angle in degrees towards another the short way round.
float easeAngle(float current, float wanted, float t) {
    float delta = std::fmod(wanted - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return current + delta * std::clamp(t, 0.0f, 1.0f);
}

// The view leads by where the target will be this far ahead, up to `lookAhead`.
constexpr float kLeadSeconds = 0.4f;
constexpr float kLeadDamping = 4.0f;  // per second
// Once the way is clear again the camera goes back out at this rate, per second.
constexpr float kReturnDamping = 3.0f;
// A target moving faster than this was placed, not moved: nothing to lead.
constexpr float kTeleportSpeed = 60.0f;
constexpr float kGroundSampleStep = 0.25f;

// The least camera height at which the straight line from `pivot` to a camera at (x, ?, z) of
// `camera` passes `clearance` above the ground all the way.
float heightToSeeOver(const Terrain& terrain, const Vec3& pivot, const Vec3& camera,
                      float clearance) {
    const Vec3 flat(camera.x - pivot.x, 0.0f, camera.z - pivot.z);
    const float run = glm::length(flat);
    float needed = -1e30f;
    if (run < 1e-4f) return needed;
    for (float along = kGroundSampleStep; along <= run + 1e-4f; along += kGroundSampleStep) {
        const float s = std::min(along, run) / run;
        const Vec3 p = pivot + flat * s;
        const float ground = terrain.heightAt(p.x, p.z) + clearance;
        needed = std::max(needed, pivot.y + (ground - pivot.y) / s);
    }
    return needed;
}

}  // namespace

void SmoothFollow::lateUpdate() {
    GameObject* followed = target.get();
    if (followed == nullptr) return;
    GameObject& self = gameObject();
    const float dt = world().deltaTime();
    const Vec3 targetPosition = followed->position();

    if (!placed_) {
        // Start from where the scene put the camera, trailing the target from that side.
        const Vec3 toTarget = targetPosition - self.position();
        yaw_ = same::hypot(toTarget.x, toTarget.z) > 1e-3f
                   ? glm::degrees(same::atan2(toTarget.x, toTarget.z))
                   : followed->eulerAngles().y;
        cameraHeight_ = self.position().y;
        reach_ = same::hypot(distance, height);
        lastTarget_ = targetPosition;
        lead_ = Vec3(0.0f);
        placed_ = true;
    } else if (dt <= 0.0f) {
        return;  // game time stands still, and so does the camera
    }

    // Where the target is heading: its travel over this frame, ignoring jumps.
    Vec3 travel = targetPosition - lastTarget_;
    travel.y = 0.0f;
    lastTarget_ = targetPosition;
    Vec3 wantedLead(0.0f);
    if (dt > 0.0f && glm::length(travel) < kTeleportSpeed * dt) {
        wantedLead = travel / dt * kLeadSeconds;
        const float length = glm::length(wantedLead);
        if (length > lookAhead) wantedLead *= std::max(lookAhead, 0.0f) / length;
    }
    lead_ += (wantedLead - lead_) * ease(kLeadDamping, dt);

    yaw_ = easeAngle(yaw_, followed->eulerAngles().y, ease(rotationDamping, dt));
    cameraHeight_ += (targetPosition.y + height - cameraHeight_) * ease(heightDamping, dt);

    const Vec3 pivot = targetPosition + Vec3(0.0f, lookHeight, 0.0f);
    Vec3 wanted = targetPosition - (quatFromEuler(Vec3(0.0f, yaw_, 0.0f)) * kForward) * distance;
    wanted.y = cameraHeight_;

    Physics& physics = world().physics();
    if (const Terrain* ground = physics.terrain(scene())) {
        // Over a rise between the two: climb at once until the target shows, then ease down.
        const float overGround = std::min(heightToSeeOver(*ground, pivot, wanted, clearance),
                                          targetPosition.y + height + std::max(maxRaise, 0.0f));
        if (overGround > wanted.y) {
            wanted.y = overGround;
            cameraHeight_ = overGround;
        }
        wanted.y = std::max(wanted.y, ground->heightAt(wanted.x, wanted.z) + clearance);
    }

    // In front of whatever stands in the way: pulled in at once, eased back out.
    const Vec3 line = wanted - pivot;
    const float full = glm::length(line);
    if (full < 1e-4f) return;
    const Vec3 outward = line / full;
    float allowed = full;
    RaycastHit hit;
    if (physics.raycast(scene(), pivot, wanted, hit, followed)) {
        allowed = std::max(hit.distance - clearance, 0.0f);
    }
    reach_ = std::min(reach_ + (full - reach_) * ease(kReturnDamping, dt), allowed);
    reach_ = std::clamp(reach_, 0.0f, full);

    self.setPosition(pivot + outward * reach_);
    const Vec3 lookPoint = pivot + lead_;
    if (glm::length(lookPoint - self.position()) > 1e-3f) self.lookAt(lookPoint);
}

}  // namespace rb
