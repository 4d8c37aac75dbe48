/*
 * Turns a collider's local settings into a shape in world space, reading axes, scale and position
 * from the object's matrix.
 */
#include "platform/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"

namespace rb {

WorldShape Collider::worldShape() const {
    const Mat4 toWorld = gameObject().localToWorld();
    Vec3 axes[3];
    Vec3 scale(0.0f);
    for (int i = 0; i < 3; ++i) {
        const Vec3 column(toWorld[i]);
        scale[i] = glm::length(column);
        // An axis scaled to almost nothing has no direction to normalise, so a fixed one stands in
        // and the division by zero is avoided.
        axes[i] = scale[i] > 1e-8f ? column / scale[i]
                                   : (i == 0   ? kRight
                                      : i == 1 ? kUp
                                               : kForward);
    }
    const Vec3 middle(toWorld * Vec4(center, 1.0f));
    switch (shape) {
        case ColliderShape::Box:
            return WorldShape::box(middle, axes, glm::abs(size) * scale * 0.5f);
        case ColliderShape::Capsule: {
            const float r = std::abs(radius) * std::max(scale.x, scale.z);
            // Half the segment between the cap centres: height 2 and radius 0.5 unscaled give 0.5,
            // while height 0.8 would give -0.1 and becomes 0, a sphere.
            const float halfCore = std::max(0.0f, std::abs(height) * scale.y * 0.5f - r);
            return WorldShape::capsule(middle - axes[1] * halfCore, middle + axes[1] * halfCore, r);
        }
        case ColliderShape::Sphere:
        default:
            return WorldShape::sphere(middle,
                                      std::abs(radius) * std::max({scale.x, scale.y, scale.z}));
    }
}

}  // namespace rb
