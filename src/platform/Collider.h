// A collider on an object: a sphere, a box or an upright capsule, centred at `center` in the
// object's frame. Solid colliders collide; triggers only report contacts. Contacts begin and
// end in the physics step and are delivered to the components of both objects.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace rb {

enum class ColliderShape { Sphere = 0, Box = 1, Capsule = 2 };

class Collider : public Component {
public:
    ColliderShape shape = ColliderShape::Sphere;
    Vec3 center{0.0f};
    Vec3 size{1.0f};      // box edge lengths
    float radius = 0.5f;  // sphere and capsule
    float height = 2.0f;  // capsule, end to end along the object's up axis
    bool isTrigger = false;
    // Line tests see the default layers only; "IgnoreRaycast" is left out of them.
    std::string layer = "Default";

    static void describe(Describe<Collider>& d) {
        d.enumField("shape", &Collider::shape, {"Sphere", "Box", "Capsule"})
            .field("center", &Collider::center)
            .field("size", &Collider::size)
            .field("radius", &Collider::radius)
            .field("height", &Collider::height)
            .field("isTrigger", &Collider::isTrigger)
            .field("layer", &Collider::layer);
    }
};

}  // namespace rb
