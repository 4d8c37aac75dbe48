#include "crocodile/CrocoDetect.h"

#include "core/GameObject.h"
#include "core/Log.h"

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
