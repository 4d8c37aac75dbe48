#include "view/Camera.h"

#include "core/Scene.h"

namespace rb {

Camera* mainCamera(const Scene& scene) {
    for (GameObject* object : scene.findAllWithTag("MainCamera")) {
        Camera* camera = object->getComponent<Camera>();
        if (camera != nullptr && camera->enabled()) return camera;
    }
    return nullptr;
}

}  // namespace rb
