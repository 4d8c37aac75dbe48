/*
 * Joins the static caught flags of six prey classes into one answer; it only reads them, so the
 * result stays true until every flag is down.
 */
#include "level/CaughtFlags.h"

#include "prey/BoatWomenBlackClothes.h"
#include "prey/BoatmanAI.h"
#include "prey/BoatwomenPinkClothes.h"
#include "prey/HumanAI.h"
#include "prey/Sheep.h"
#include "prey/zebra.h"

namespace rb {

bool anyCaughtFlag() {
    return HumanAI::CaughtEnemy || BoatmanAI::CaughtBoatWomenRed ||
           BoatwomenPinkClothes::CaughtBoatWomenPink ||
           BoatWomenBlackClothes::CaughtBoatWomenBlack || zebra::CaughtZebra || Sheep::CaughtSheep;
}

}  // namespace rb
