/*
 * Passes each trigger contact on to catchPrey() with one flag for all zebras, lowered whenever a
 * zebra starts.
 */
#include "prey/zebra.h"

#include "prey/PreyCatch.h"
#include "scene/GameObject.h"

namespace rb {

bool zebra::CaughtZebra = false;

void zebra::start() {
    CaughtZebra = false;
    agent = gameObject().getComponentInChildren<PreyAgent>();
}

void zebra::onTriggerEnter(Collider& other) {
    catchPrey(*this, other, CaughtZebra, CatchRules{.requireEnemyTag = true, .muteCrying = false});
}

}  // namespace rb
