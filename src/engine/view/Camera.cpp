#include "view/Camera.h"

#include <cmath>

#include "core/GameObject.h"
#include "core/Scene.h"
#include "render/DrawList.h"

namespace rb {

Camera* mainCamera(const Scene& scene) {
    for (GameObject* object : scene.findAllWithTag("MainCamera")) {
        Camera* camera = object->getComponent<Camera>();
        if (camera != nullptr && camera->enabled()) return camera;
    }
    return nullptr;
}

Vec3 Camera::eyePosition() const { return gameObject().position() + viewOffset; }

ScreenPoint projectToScreen(const Camera& camera, const Vec3& world, Vec2 screenPx) {
    ScreenPoint out;
    if (screenPx.x <= 0.0f || screenPx.y <= 0.0f) return out;
    // The same matrices the renderer draws with.
    const Mat4 view = viewMatrix(camera.eyePosition(), camera.gameObject().rotation());
    const Mat4 projection = projectionMatrix(camera.fieldOfViewDeg, screenPx.x / screenPx.y,
                                             camera.nearPlane, camera.farPlane);
    const Vec4 eye = view * Vec4(world, 1.0f);
    const Vec4 clip = projection * eye;
    out.inFront = eye.z > camera.nearPlane && clip.w > 1e-6f;
    if (out.inFront) {
        const Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
        out.pixel = Vec2((ndc.x + 1.0f) * 0.5f * screenPx.x, (1.0f - ndc.y) * 0.5f * screenPx.y);
        out.inView = std::abs(ndc.x) <= 1.0f && std::abs(ndc.y) <= 1.0f;
        const Vec2 fromMiddle = out.pixel - screenPx * 0.5f;
        if (glm::length(fromMiddle) > 1e-3f) out.direction = glm::normalize(fromMiddle);
    } else {
        // Behind: to the side it lies on, as a player would turn to it.
        const Vec2 side(eye.x, -eye.y);
        out.direction = glm::length(side) > 1e-5f ? glm::normalize(side) : Vec2(0.0f, 1.0f);
    }
    return out;
}

}  // namespace rb
