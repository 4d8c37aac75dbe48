/*
 * Hands each trigger contact to catchPrey() with one flag shared by all sheep, which any sheep's
 * start() lowers again.
 */
#include "prey/Sheep.h"

#include "prey/PreyCatch.h"
#include "scene/GameObject.h"

namespace rb {

bool Sheep::CaughtSheep = false;

void Sheep::start() {
    CaughtSheep = false;
    agent = gameObject().getComponentInChildren<PreyAgent>();
}

void Sheep::onTriggerEnter(Collider& other) {
    catchPrey(*this, other, CaughtSheep, CatchRules{.requireEnemyTag = true, .muteCrying = false});
}

}  // namespace rb
