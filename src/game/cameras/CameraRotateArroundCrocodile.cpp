#include "cameras/CameraRotateArroundCrocodile.h"

#include "hub/Engine.h"

namespace rb {

void CameraRotateArroundCrocodile::update() {
    GameObject& camera = gameObject();
    if (!centreRecorded_) {
        // Once per lifetime: re-enabling later circles the same centre.
        point = target->position();
        camera.lookAt(point);
        centreRecorded_ = true;
    }
    camera.rotateAround(point, kUp, engine().deltaTime() * 20.0f * speedMod);
}

}  // namespace rb
