/*
 * Lowers the flag at start and leaves each touch to catchPrey, asking for no "Enemy" tag and no
 * muted crying.
 */
#include "prey/BoatWomenBlackClothes.h"

#include "prey/PreyCatch.h"

namespace rb {

bool BoatWomenBlackClothes::CaughtBoatWomenBlack = false;

void BoatWomenBlackClothes::start() { CaughtBoatWomenBlack = false; }

void BoatWomenBlackClothes::onTriggerEnter(Collider& other) {
    catchPrey(*this, other, CaughtBoatWomenBlack,
              CatchRules{.requireEnemyTag = false, .muteCrying = false});
}

}  // namespace rb
