/*
 * The flag is static, so one passenger's start lowers it for the whole kind; catchPrey handles the
 * touch.
 */
#include "prey/BoatmanAI.h"

#include "prey/PreyCatch.h"

namespace rb {

bool BoatmanAI::CaughtBoatWomenRed = false;

void BoatmanAI::start() { CaughtBoatWomenRed = false; }

void BoatmanAI::onTriggerEnter(Collider& other) {
    catchPrey(*this, other, CaughtBoatWomenRed,
              CatchRules{.requireEnemyTag = false, .muteCrying = false});
}

}  // namespace rb
