/*
 * Works out a collider's world shape afresh on each call from the object's pose, folding in one
 * parent after another.
 */
#include "physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "scene/GameObject.h"

namespace rb {

WorldShape Collider::worldShape() const {
    // The object's world pose, composed up the hierarchy with quaternions (cheaper than
    // matrices, and this runs for every collider in every step). Scale composes per axis.
    const GameObject& object = gameObject();
    Vec3 position = object.localPosition;
    Quat rotation = object.localRotation;
    Vec3 signedScale = object.localScale;
    for (const GameObject* parent = object.parent(); parent != nullptr; parent = parent->parent()) {
        // The pose so far is in this parent's frame; this lifts it one frame up, so past the root
        // it is in world space.
        position = parent->localPosition + parent->localRotation * (parent->localScale * position);
        rotation = parent->localRotation * rotation;
        signedScale *= parent->localScale;
    }
    // Sizes use the scale without its sign, while the centre below keeps it: a negative scale
    // mirrors the offset but cannot make a size negative.
    const Vec3 scale = glm::abs(signedScale);
    const glm::mat3 turn = glm::mat3_cast(rotation);
    const Vec3 axes[3] = {turn[0], turn[1], turn[2]};
    const Vec3 middle = position + rotation * (signedScale * center);
    switch (shape) {
        case ColliderShape::Box:
            return WorldShape::box(middle, axes, glm::abs(size) * scale * 0.5f);
        case ColliderShape::Capsule: {
            const float r = std::abs(radius) * std::max(scale.x, scale.z);
            // Height 2 and radius 0.5 at scale 1 give 1 - 0.5 = 0.5, a core 1 long.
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
