/*
 * Polls the prey kinds each update and, while a body-swapping kind is caught, drops the ragdoll at
 * this object's position and rotation, hides the body and leaves a delayed step to show it again.
 */
#include "crocodile/ShowPlayerRagdoll.h"

#include <algorithm>

#include "hub/Engine.h"
#include "rules/PreyKinds.h"

namespace rb {
namespace {

constexpr double kRagdollSeconds = 8.0;
constexpr double kBodyHiddenSeconds = 5.0;

// Whether a kind whose bite swaps the body (a human) is being eaten.
bool swapCaught() {
    return std::any_of(kPreyKinds.begin(), kPreyKinds.end(), [](const PreyKind& kind) {
        return kind.swapsCrocodileBody && caughtFlag(kind);
    });
}

}  // namespace

void ShowPlayerRagdoll::start() {
    CrocodilePlayer->setActive(true);
    a = 1;
}

void ShowPlayerRagdoll::update() {
    if (!swapCaught()) return;
    // Leaving state 1 inside this block keeps later updates of the same catch from spawning
    // another ragdoll.
    if (a == 1) {
        GameObject& self = gameObject();
        GameObject& copy = engine().instantiate(CrocodileRagdoll, self.position(), self.rotation());
        engine().destroy(copy, kRagdollSeconds);
        CrocodilePlayer->setActive(false);
        a = 2;
    }
    startSequence("WaitForBiteAnimation", kBodyHiddenSeconds,
                  [this] { CrocodilePlayer->setActive(true); });
}

}  // namespace rb
