#include "prey/BoatControl.h"

#include "hub/Engine.h"

namespace rb {
namespace {

constexpr double kWreckSeconds = 3.0;

}  // namespace

void BoatControl::start() { EnemyAIAgent->setActive(false); }

void BoatControl::onCollisionEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    GameObject& boat = gameObject();
    Engine& e = engine();
    e.destroy(boat);  // gone at the end of the frame; the steps below still run
    GameObject& wreck = e.instantiate(BoatRagdoll, boat.position(), boat.rotation());
    animator->controller = animatorcontroller;
    e.destroy(wreck, kWreckSeconds);
    EnemyAIAgent->setActive(true);
}

}  // namespace rb
