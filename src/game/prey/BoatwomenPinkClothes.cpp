/*
 * Passes its own static flag to catchPrey on each touch; start lowers it, so none carries over
 * from an earlier level.
 */
#include "prey/BoatwomenPinkClothes.h"

#include "prey/PreyCatch.h"

namespace rb {

bool BoatwomenPinkClothes::CaughtBoatWomenPink = false;

void BoatwomenPinkClothes::start() { CaughtBoatWomenPink = false; }

void BoatwomenPinkClothes::onTriggerEnter(Collider& other) {
    catchPrey(*this, other, CaughtBoatWomenPink,
              CatchRules{.requireEnemyTag = false, .muteCrying = false});
}

}  // namespace rb
