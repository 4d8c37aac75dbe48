// World conventions of the game: Y is up, X is right, an object's forward is its local +Z.
// Angles at the interfaces are degrees. Euler angles are (pitch about X, yaw about Y, roll
// about Z) and compose as yaw * pitch * roll, so a positive pitch looks down and a positive
// yaw turns to the right seen from above. The world is left-handed; the rotation matrices are
// the usual ones, only the renderer has to know the handedness.
#pragma once

#define GLM_FORCE_XYZW_ONLY
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rb {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 kRight{1.0f, 0.0f, 0.0f};

// Rotation from Euler angles in degrees (pitch, yaw, roll).
Quat quatFromEuler(const Vec3& eulerDeg);

// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 eulerFromQuat(const Quat& q);

// Rotation of angleDeg about a (not necessarily unit) axis.
Quat quatFromAxisAngle(const Vec3& axis, float angleDeg);

// Rotation whose forward is `direction` and whose up stays as close to `up` as it can.
Quat quatLookRotation(const Vec3& direction, const Vec3& up = kUp);

// Component-wise interpolation with t clamped to 0..1.
Vec3 lerpClamped(const Vec3& a, const Vec3& b, float t);

}  // namespace rb
