/*
 * Drives a rigid body with forces, one fixed step at a time. Loading caches the body that the
 * steps then use, and itsGrounded carries word from the collision callback to the jump test of a
 * later step. Within a step the push and jump come first, then the speed cap, the extra downward
 * force and the fall-out check.
 */
#include "testbed/charactercontroller_sidescroller.h"

#include "hub/Engine.h"
#include "physics/RigidBody.h"

namespace rb {
namespace {

constexpr float kJumpForce = 1500.0f;
constexpr float kMaxSideSpeed = 5.0f;
constexpr float kExtraGravityForce = 50.0f;
constexpr float kFallOutHeight = -10.0f;
constexpr float kRespawnHeight = 20.0f;

}  // namespace

void charactercontroller_sidescroller::loaded() {
    itsRigidBody = gameObject().getComponent<RigidBody>();
}

void charactercontroller_sidescroller::fixedUpdate() {
    // A missing body is reported here, at the first step, not while loading.
    if (itsRigidBody == nullptr)
        failStep("object \"" + gameObject().name() + "\" has no RigidBody");
    RigidBody& body = *itsRigidBody;
    const Input& input = engine().input();

    if (input.keyHeld("Left") || input.keyHeld("A")) {
        body.addForce(Vec3(-itsVelocity, 0.0f, 0.0f));
    } else if (input.keyHeld("Right") || input.keyHeld("D")) {
        body.addForce(Vec3(itsVelocity, 0.0f, 0.0f));
    }

    // Up jumps whenever it goes down, even in the air; Space needs the ground.
    if (input.keyDown("Up") || (input.keyHeld("Space") && itsGrounded)) {
        body.addForce(Vec3(0.0f, kJumpForce, 0.0f));
        // Keeps a held Space from jumping again on the next step, until another collision sets the
        // flag.
        itsGrounded = false;
    }

    // The cap also stops any drift along Z, but only when it applies.
    const Vec3 v = body.velocity;
    // A velocity of (7, 3, 1) becomes (5, 3, 0), while (4, 3, 1) stays as it is.
    if (v.x > kMaxSideSpeed) {
        body.velocity = Vec3(kMaxSideSpeed, v.y, 0.0f);
    } else if (v.x < -kMaxSideSpeed) {
        body.velocity = Vec3(-kMaxSideSpeed, v.y, 0.0f);
    }

    body.addForce(Vec3(0.0f, -kExtraGravityForce, 0.0f));

    const Vec3 position = gameObject().position();
    if (position.y < kFallOutHeight) body.movePosition(Vec3(position.x, kRespawnHeight, 0.0f));
}

void charactercontroller_sidescroller::onCollisionEnter(Collider&) { itsGrounded = true; }

}  // namespace rb
