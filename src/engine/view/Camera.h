// A camera. The scene's main camera is the enabled camera on an active object tagged
// "MainCamera"; the renderer draws the world through it.
#pragma once

#include <array>

#include "base/Math.h"
#include "scene/Component.h"
#include "scene/Fields.h"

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
    // Moves the eye the picture is taken from without moving the camera's object, so a shake
    // never disturbs whatever places the camera.
    Vec3 viewOffset{0.0f};

    // Where the picture is taken from.
    Vec3 eyePosition() const;

    static void describe(Describe<Camera>& d) {
        d.field("fieldOfViewDeg", &Camera::fieldOfViewDeg)
            .field("nearPlane", &Camera::nearPlane)
            .field("farPlane", &Camera::farPlane)
            .field("depthTextureMode", &Camera::depthTextureMode)
            .field("viewOffset", &Camera::viewOffset);
    }
};

// The scene's main camera, or null.
Camera* mainCamera(const Scene& scene);

// A world point as the camera shows it on a screen of `screenPx` pixels.
struct ScreenPoint {
    Vec2 pixel{0.0f};      // from the top left, y down; meaningful when in front
    bool inFront = false;  // ahead of the camera, past its near plane
    bool inView = false;   // in front and inside the screen
    // Which way to look for it from the middle of the screen: a unit vector, x right and y
    // down, also for points behind the camera.
    Vec2 direction{0.0f, -1.0f};
};
ScreenPoint projectToScreen(const Camera& camera, const Vec3& world, Vec2 screenPx);

// The camera matrices for a left-handed world: +Z into the screen, GL clip space. The field
// of view is vertical, widened on screens narrower than 4:3.
Mat4 viewMatrix(const Vec3& position, const Quat& rotation);
Mat4 projectionMatrix(float fieldOfViewDeg, float aspect, float nearPlane, float farPlane);

// The six planes of what the view-projection matrix `m` sees, worked out once for the many
// spheres a frame tests against them.
class ViewVolume {
public:
    explicit ViewVolume(const Mat4& m);
    // Whether a sphere is at least partly inside.
    bool sees(const Vec3& centre, float radius) const;

private:
    std::array<Vec4, 6> planes_{};  // normalised: (normal, offset); a degenerate one is 0
};

// Whether a sphere is at least partly inside the view of the view-projection matrix `m`.
bool sphereVisible(const Mat4& m, const Vec3& centre, float radius);

}  // namespace rb
