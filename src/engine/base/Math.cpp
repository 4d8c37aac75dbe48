/*
 * Converts between axis-angle, Euler and quaternion rotations, builds look rotations and
 * interpolates points. Trigonometry goes through base/SameMath.h rather than the C library.
 * eulerFromQuat reads its angles from matrix elements that depend on the composition order in
 * quatFromEuler, so the two must change together.
 */
#include "base/Math.h"

#include <algorithm>
#include <cmath>

#include "base/SameMath.h"

namespace rb {
namespace {

float wrapDegrees(float deg) {
    float wrapped = std::fmod(deg, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // This also keeps the result below 360: -0.000001 plus 360 rounds to exactly 360 in a float
    // and becomes 0 here.
    if (wrapped >= 359.9995f) wrapped = 0.0f;  // rounding noise just below a full turn
    return wrapped;
}

}  // namespace

Quat quatFromAxisAngle(const Vec3& axis, float angleDeg) {
    const float len = glm::length(axis);
    if (len <= 0.0f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    double s = 0.0;
    double c = 0.0;
    same::sinCos(static_cast<double>(glm::radians(angleDeg)) * 0.5, s, c);
    const Vec3 unit = axis / len;
    return Quat(static_cast<float>(c), unit * static_cast<float>(s));
}

Quat quatFromEuler(const Vec3& eulerDeg) {
    return quatFromAxisAngle(kUp, eulerDeg.y) * quatFromAxisAngle(kRight, eulerDeg.x) *
           quatFromAxisAngle(kForward, eulerDeg.z);
}

Vec3 eulerFromQuat(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    const glm::mat3 m = glm::mat3_cast(q);  // column-major: m[col][row]
    // For R = Ry * Rx * Rz the element (row 1, col 2) is -sin(pitch).
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin answers -90 to 90 degrees, so steeper pitches return as an equal rotation with other
    // angles: (100, 0, 0) reads back as (80, 180, 180).
    const float pitch = same::asin(sinPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    if (std::abs(sinPitch) < 0.99999f) {
        yaw = same::atan2(m[2][0], m[2][2]);
        roll = same::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis; keep roll 0.
        yaw = same::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)),
            wrapDegrees(glm::degrees(roll))};
}

Quat quatLookRotation(const Vec3& direction, const Vec3& up) {
    const float len = glm::length(direction);
    if (len <= 1e-6f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 forward = direction / len;
    Vec3 right = glm::cross(up, forward);
    // When up is parallel to the direction the cross product vanishes, so world forward replaces
    // it; if that is parallel too, world right is already perpendicular.
    if (glm::length(right) <= 1e-6f) right = glm::cross(kForward, forward);
    if (glm::length(right) <= 1e-6f) right = kRight;
    right = glm::normalize(right);
    const Vec3 trueUp = glm::cross(forward, right);
    glm::mat3 basis;
    basis[0] = right;
    basis[1] = trueUp;
    basis[2] = forward;
    return glm::normalize(glm::quat_cast(basis));
}

Vec3 lerpClamped(const Vec3& a, const Vec3& b, float t) {
    const float clamped = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * clamped;
}

}  // namespace rb
