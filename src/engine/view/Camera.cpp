#include "view/Camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "base/SameMath.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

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

Mat4 viewMatrix(const Vec3& position, const Quat& rotation) {
    // The inverse of the camera's placement; the camera looks along its +Z.
    const Mat4 placement =
        glm::translate(Mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(placement);
}

Mat4 projectionMatrix(float fieldOfViewDeg, float aspect, float nearPlane, float farPlane) {
    // On a screen narrower than 4:3 (a phone held upright) the view opens up and down rather
    // than losing its sides, so the crocodile and what is around it stay in the picture.
    const float narrowest = 4.0f / 3.0f;
    float fovY = glm::radians(fieldOfViewDeg);
    if (aspect > 0.0f && aspect < narrowest) {
        fovY = std::min(2.0f * same::atan(same::tan(fovY * 0.5f) * narrowest / aspect),
                        glm::radians(100.0f));
    }
    // The usual left-handed perspective with depth from -1 to 1, its tangent the game's own:
    // the interface places its prey pointer through this matrix, so it is part of the rules.
    const float tanHalf = same::tan(fovY * 0.5f);
    Mat4 m(0.0f);
    m[0][0] = 1.0f / (aspect * tanHalf);
    m[1][1] = 1.0f / tanHalf;
    m[2][2] = (farPlane + nearPlane) / (farPlane - nearPlane);
    m[2][3] = 1.0f;
    m[3][2] = -(2.0f * farPlane * nearPlane) / (farPlane - nearPlane);
    return m;
}

ViewVolume::ViewVolume(const Mat4& m) {
    // The six planes of the view volume, taken from the rows of the matrix.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vec4 planes[6] = {row3 + row0, row3 - row0, row3 + row1,
                            row3 - row1, row3 + row2, row3 - row2};
    for (std::size_t i = 0; i < 6; ++i) {
        const float length = glm::length(Vec3(planes[i]));
        if (length > 0.0f) planes_[i] = planes[i] / length;
    }
}

bool ViewVolume::sees(const Vec3& centre, float radius) const {
    for (const Vec4& p : planes_) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

bool sphereVisible(const Mat4& m, const Vec3& centre, float radius) {
    return ViewVolume(m).sees(centre, radius);
}

}  // namespace rb
