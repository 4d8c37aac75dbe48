/*
 * Adds speed times frame time to world Z on each update, writing X and Y back unchanged; a
 * negative "Runspeed" moves it backwards.
 */
#include "testbed/RootMotionScript.h"

#include "anim/Animator.h"
#include "hub/Engine.h"

namespace rb {

void RootMotionScript::update() {
    const Animator* animator = gameObject().getComponent<Animator>();
    if (animator == nullptr) return;
    const float runSpeed = animator->getFloat("Runspeed");
    Vec3 position = gameObject().position();
    position.z += runSpeed * engine().deltaTime();
    gameObject().setPosition(position);
}

}  // namespace rb
