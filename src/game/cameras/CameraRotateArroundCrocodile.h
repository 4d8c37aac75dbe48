// The end-of-level camera: circles the crocodile at 50 degrees per second of game time about
// the point where the crocodile stood when the orbit first ran, keeping its distance, height
// and aim, so it stands still once game time stops.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class CameraRotateArroundCrocodile : public Component {
public:
    ObjectRef target;
    float speedMod = 2.5f;
    Vec3 point{0.0f};

    void update() override;

    static void describe(Describe<CameraRotateArroundCrocodile>& d) {
        d.field("target", &CameraRotateArroundCrocodile::target)
            .field("point", &CameraRotateArroundCrocodile::point);
    }

private:
    bool centreRecorded_ = false;
};

}  // namespace rb
