// The level camera's follow behaviour: keeps `distance` behind and `height` above its target,
// easing towards the target's heading and height so the view swings round smoothly.
#pragma once

#include "core/Component.h"
#include "core/Fields.h"
#include "core/References.h"

namespace rb {

class SmoothFollow : public Component {
public:
    ObjectRef target;
    float distance = 7.0f;
    float height = 3.5f;
    float heightDamping = 2.0f;    // per second
    float rotationDamping = 3.0f;  // per second
    float lookHeight = 0.8f;       // the point looked at, above the target's origin

    void lateUpdate() override;

    static void describe(Describe<SmoothFollow>& d) {
        d.field("target", &SmoothFollow::target)
            .field("distance", &SmoothFollow::distance)
            .field("height", &SmoothFollow::height)
            .field("heightDamping", &SmoothFollow::heightDamping)
            .field("rotationDamping", &SmoothFollow::rotationDamping)
            .field("lookHeight", &SmoothFollow::lookHeight);
    }
};

}  // namespace rb
