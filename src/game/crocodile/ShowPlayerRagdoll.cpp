#include "crocodile/ShowPlayerRagdoll.h"

#include "hub/Engine.h"
#include "prey/HumanAI.h"

namespace rb {
namespace {

constexpr double kRagdollSeconds = 8.0;
constexpr double kBodyHiddenSeconds = 5.0;

}  // namespace

void ShowPlayerRagdoll::start() {
    CrocodilePlayer->setActive(true);
    a = 1;
}

void ShowPlayerRagdoll::update() {
    if (!HumanAI::CaughtEnemy) return;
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
