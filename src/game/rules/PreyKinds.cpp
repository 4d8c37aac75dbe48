/*
 * Holds the prey table and, beside it, one caught flag per row. The two arrays are tied by index
 * alone: a row's place in the table picks its flag, so reordering or adding rows needs no change
 * to the flags.
 */
#include "rules/PreyKinds.h"

#include <algorithm>

namespace rb {

// clang-format off
const std::array<PreyKind, kPreyKindCount> kPreyKinds = {{
    // type                    flag                    "Enemy" cries  body   ragdoll field                   attack sequence
    {"HumanAI",               "CaughtEnemy",          true,   true,  true,  "HumanRagdoll",                 "waitforAttackAnimationPlay"},
    {"BoatmanAI",             "CaughtBoatWomenRed",   false,  false, false, "BoatWomenRagdoll",             "waitforAttackAnimationPlayforBoatWomen"},
    {"BoatwomenPinkClothes",  "CaughtBoatWomenPink",  false,  false, false, "BoatWomenRagdollPinkClothes",  "waitforAttackAnimationPlayforBoatWomenPinkClothes"},
    {"BoatWomenBlackClothes", "CaughtBoatWomenBlack", false,  false, false, "BoatWomenRagdollBlackClothes", "waitforAttackAnimationPlayforBoatWomenBlackClothes"},
    {"zebra",                 "CaughtZebra",          true,   false, false, "ZebraRagdoll",                 "waitforAttackAnimationPlayforZebra"},
    {"Sheep",                 "CaughtSheep",          true,   false, false, "SheepRagdoll",                 "waitforAttackAnimationPlayforSheep"},
}};
// clang-format on

namespace {

// Starts all false. The array is reachable outside this file only through the two functions below.
std::array<bool, kPreyKindCount> caughtFlags{};

}  // namespace

bool& caughtFlag(const PreyKind& kind) {
    // The row's distance from the start of the table is its index, 4 for "zebra". So `kind` must
    // refer to an element of kPreyKinds itself, never to a copy.
    return caughtFlags[static_cast<std::size_t>(&kind - kPreyKinds.data())];
}

bool anyCaughtFlag() {
    return std::any_of(caughtFlags.begin(), caughtFlags.end(), [](bool caught) { return caught; });
}

}  // namespace rb
