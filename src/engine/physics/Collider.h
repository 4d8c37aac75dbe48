// A collider on an object: a sphere, a box or an upright capsule, centred at `center` in the
// object's frame. Solid colliders collide; triggers only report contacts. Contacts begin and
// end in the physics step and are delivered to the components of both objects (Physics.h).
//
// The shape follows the object's world pose and scale: a sphere's radius grows with the
// largest scale axis, a box's edges with the scale along each axis, a capsule's height with
// the scale along the object's up axis and its radius with the larger of the other two.
#pragma once

#include <cstdint>
#include <string>

#include "base/Math.h"
#include "physics/CollisionGeometry.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class Collider final : public Component {
public:
    ColliderShape shape = ColliderShape::Sphere;
    Vec3 center{0.0f};
    Vec3 size{1.0f};      // box edge lengths
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule, end to end along the object's up axis
    bool isTrigger = false;
    // Line tests see every layer but "IgnoreRaycast". A "ViewOnly" collider is seen by line
    // tests alone: it never touches anything, so bodies and characters pass through it (the
    // bush the crocodile walks through still blocks the camera's view).
    std::string layer = "Default";

    // The shape where the object stands now.
    WorldShape worldShape() const;

    static void describe(Describe<Collider>& d) {
        d.enumField("shape", &Collider::shape, {"Sphere", "Box", "Capsule"})
            .field("center", &Collider::center)
            .field("size", &Collider::size)
            .field("radius", &Collider::radius)
            .field("height", &Collider::height)
            .field("isTrigger", &Collider::isTrigger)
            .field("layer", &Collider::layer);
    }

private:
    // Kept by the physics step between steps.
    friend class Physics;
    std::uint32_t physicsId_ = 0;     // stable order of contacts; 0 until first seen
    std::uint64_t seenInStep_ = 0;    // the last step this collider took part in
    std::uint64_t stillInStep_ = 0;   // the last step in which it had not changed
    std::uint64_t bodyMarkStep_ = 0;  // the step in which bodyIndex_ was set
    int bodyIndex_ = -1;              // the rigid body it moves with in that step
    WorldShape lastShape_{};
    bool lastTrigger_ = false;
};

}  // namespace rb
