/*
 * Turns a requested velocity or displacement into a call to the physics world's moveCharacter()
 * and keeps the touch flags it returns, which decide whether the fall speed carries over into the
 * next frame.
 */
#include "physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "physics/Physics.h"
#include "scene/GameObject.h"
#include "scene/World.h"

namespace rb {

unsigned CharacterController::move(const Vec3& displacement) {
    flags_ = world().physics().moveCharacter(*this, displacement);
    return flags_;
}

bool CharacterController::simpleMove(const Vec3& velocityPerSecond) {
    const float dt = world().deltaTime();
    // Added before the move, so a standing character is still pressed down a little and finds its
    // ground again.
    fallSpeed_ += world().physics().gravity.y * dt;
    move(Vec3(velocityPerSecond.x * dt, fallSpeed_ * dt, velocityPerSecond.z * dt));
    if (isGrounded()) fallSpeed_ = 0.0f;
    return isGrounded();
}

WorldShape CharacterController::capsuleAt(const Vec3& position) const {
    const GameObject& object = gameObject();
    const Vec3 scale = glm::abs(object.lossyScale());
    const Vec3 middle = position + object.rotation() * (center * scale);
    const float r = std::abs(radius) * std::max(scale.x, scale.z);
    // Clamped at 0, so a capsule shorter than it is wide becomes a sphere.
    const float halfCore = std::max(0.0f, std::abs(height) * scale.y * 0.5f - r);
    return WorldShape::capsule(middle - kUp * halfCore, middle + kUp * halfCore, r);
}

}  // namespace rb
