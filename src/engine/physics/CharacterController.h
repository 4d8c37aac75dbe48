// A character's capsule that moves only when its owner asks, sliding along the solid colliders
// it meets and kept on the level's ground and inside the world's bounds (Physics.h). The
// capsule stands upright whatever the object's rotation; with the defaults the object's origin
// is at its feet. Colliders on the character's own object and its children never stop it, and
// triggers never do.
//
// move() goes exactly where it is told, with no gravity. simpleMove() takes a velocity in units
// per second, ignores its vertical part, adds the engine's gravity (Physics::gravity) to a fall
// speed it keeps while the character is in the air, and moves for one frame of game time. With
// stickToGround, every move ends with the feet on the terrain's surface, so a crocodile or a
// prey walks down a bank into the water and out again; it does not fall or float.
#pragma once

#include "base/Math.h"
#include "physics/CollisionGeometry.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class CharacterController : public Component {
public:
    // What the last move touched.
    enum Flags : unsigned { None = 0, Sides = 1, Above = 2, Below = 4 };

    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0.0f, 1.0f, 0.0f};
    float slopeLimitDeg = 45.0f;  // ground steeper than this is a wall
    float skinWidth = 0.01f;      // how near counts as standing on something
    bool stickToGround = false;

    unsigned move(const Vec3& displacement);
    bool simpleMove(const Vec3& velocityPerSecond);
    // Whether the last move ended touching ground below.
    bool isGrounded() const { return (flags_ & Below) != 0; }
    unsigned collisionFlags() const { return flags_; }

    // The capsule with the object standing at `position`.
    WorldShape capsuleAt(const Vec3& position) const;

    static void describe(Describe<CharacterController>& d) {
        d.field("radius", &CharacterController::radius)
            .field("height", &CharacterController::height)
            .field("center", &CharacterController::center)
            .field("slopeLimitDeg", &CharacterController::slopeLimitDeg)
            .field("skinWidth", &CharacterController::skinWidth)
            .field("stickToGround", &CharacterController::stickToGround);
    }

private:
    unsigned flags_ = None;
    float fallSpeed_ = 0.0f;  // units per second, negative downwards
};

}  // namespace rb
