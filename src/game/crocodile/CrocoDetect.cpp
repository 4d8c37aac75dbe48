/*
 * Turns trigger contacts on an object tagged "water" into one static flag, set on entry and
 * cleared on exit, which Crocodile::Joystickpressed reads.
 */
#include "crocodile/CrocoDetect.h"

#include "base/Log.h"
#include "scene/GameObject.h"

namespace rb {

bool CrocoDetect::Enterwater = false;

void CrocoDetect::onTriggerEnter(Collider& /*other*/) {
    if (!gameObject().compareTag("water")) return;
    Enterwater = true;
    engineLog().game("enter water");
}

void CrocoDetect::onTriggerExit(Collider& /*other*/) {
    if (!gameObject().compareTag("water")) return;
    Enterwater = false;
}

}  // namespace rb
