/*
 * Keeps one flag, shared by all CrocoDetect components, that rises when a trigger on an object
 * tagged "water" is entered and falls on exit.
 */
#include "crocodile/CrocoDetect.h"

#include "platform/GameObject.h"
#include "platform/Log.h"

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
