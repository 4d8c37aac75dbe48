// A body that physics moves: it falls with the engine's gravity, is pushed by forces, slows by
// its drag and stops on solid colliders and on the ground, sliding to a rest by friction. It
// moves every collider on its object and on its children (down to any child with a body of its
// own); those colliders never touch each other. A kinematic body is moved only by
// movePosition or by its transform, and other bodies stop against it. Bodies do not tip over:
// contacts push and slow them but never spin them; a body spins only by its angularVelocity,
// which freezeRotation holds at zero.
#pragma once

#include "base/Math.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class RigidBody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;  // fraction of the speed lost per second, roughly
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool freezeRotation = false;
    Vec3 velocity{0.0f};         // units per second
    Vec3 angularVelocity{0.0f};  // degrees per second about the world axes

    // A continuous force: over the next physics step it adds force / mass x step to the
    // velocity. Forces added between two steps all act in the next one.
    void addForce(const Vec3& force) { pendingForce_ += force; }
    // Puts the body at a world position in the next physics step, keeping its velocity.
    void movePosition(const Vec3& position) {
        moveTarget_ = position;
        moveRequested_ = true;
    }

    static void describe(Describe<RigidBody>& d) {
        d.field("mass", &RigidBody::mass)
            .field("drag", &RigidBody::drag)
            .field("angularDrag", &RigidBody::angularDrag)
            .field("useGravity", &RigidBody::useGravity)
            .field("isKinematic", &RigidBody::isKinematic)
            .field("freezeRotation", &RigidBody::freezeRotation)
            .field("velocity", &RigidBody::velocity)
            .field("angularVelocity", &RigidBody::angularVelocity);
    }

private:
    friend class Physics;
    Vec3 pendingForce_{0.0f};
    Vec3 moveTarget_{0.0f};
    bool moveRequested_ = false;
};

}  // namespace rb
