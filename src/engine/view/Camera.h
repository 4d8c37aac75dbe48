// A camera. The scene's main camera is the enabled camera on an active object tagged
// "MainCamera"; the renderer draws the world through it.
#pragma once

#include "core/Component.h"
#include "core/Fields.h"

namespace rb {

class Scene;

// Depth-texture mode flags.
inline constexpr int kDepthTextureDepth = 1;
inline constexpr int kDepthTextureDepthNormals = 2;
inline constexpr int kDepthTextureMotionVectors = 4;

class Camera : public Component {
public:
    float fieldOfViewDeg = 60.0f;  // vertical
    float nearPlane = 0.3f;
    float farPlane = 500.0f;
    int depthTextureMode = 0;

    static void describe(Describe<Camera>& d) {
        d.field("fieldOfViewDeg", &Camera::fieldOfViewDeg)
            .field("nearPlane", &Camera::nearPlane)
            .field("farPlane", &Camera::farPlane)
            .field("depthTextureMode", &Camera::depthTextureMode);
    }
};

// The scene's main camera, or null.
Camera* mainCamera(const Scene& scene);

}  // namespace rb
