// The level camera's follow behaviour: keeps `distance` behind and `height` above its target,
// easing towards the target's heading and height so the view swings round smoothly, and always
// keeps a clear line to the target. Over ground that would hide the target it climbs; in front
// of scenery that would come between them (any collider the line test sees, view-only ones
// included) it is pulled in at once and eases back out once the way is clear; it never stands
// inside a collider or under the ground. It looks a little ahead of the target along its
// travel, so the player sees where they are going.
#pragma once

#include "base/Math.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class SmoothFollow : public Component {
public:
    ObjectRef target;
    float distance = 7.0f;
    float height = 3.5f;
    float heightDamping = 2.0f;     // per second
    float rotationDamping = 10.0f;  // per second: a finished turn is caught up within 0.5 s
    float lookHeight = 0.8f;        // the point looked at, above the target's origin
    float lookAhead = 2.0f;         // how far ahead of the target the view leads, at most
    float clearance = 0.4f;         // kept between the camera, or its line, and what it avoids
    float maxRaise = 8.0f;          // how much higher than `height` it may climb to see over ground

    void lateUpdate() override;

    static void describe(Describe<SmoothFollow>& d) {
        d.field("target", &SmoothFollow::target)
            .field("distance", &SmoothFollow::distance)
            .field("height", &SmoothFollow::height)
            .field("heightDamping", &SmoothFollow::heightDamping)
            .field("rotationDamping", &SmoothFollow::rotationDamping)
            .field("lookHeight", &SmoothFollow::lookHeight)
            .field("lookAhead", &SmoothFollow::lookAhead)
            .field("clearance", &SmoothFollow::clearance)
            .field("maxRaise", &SmoothFollow::maxRaise);
    }

private:
    bool placed_ = false;
    float yaw_ = 0.0f;        // the heading the camera trails behind
    float cameraHeight_ = 0;  // the camera's eased height, before anything pulls it in
    float reach_ = 0.0f;      // how far out along its line to the target the camera stands
    Vec3 lastTarget_{0.0f};
    Vec3 lead_{0.0f};  // the eased look-ahead offset
};

}  // namespace rb
