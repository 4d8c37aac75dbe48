/*
 * Two constant tables, one of catch targets with their hints and one of stored key names, are read
 * through small lookups. A caller turns a mode and a scene into a slot with progressSlot, then
 * hands that slot to progressKey for the name to store under. Scenes and slots count from 1 and
 * the arrays from 0, so a lookup by number subtracts one. The order of the rows is all that ties
 * them to scenes and slots.
 */
#include "rules/LevelCatalogue.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "base/Assert.h"

namespace rb {
namespace {

// The position is the scene: row 0 is scene 1. Targets repeat (4 for scenes 4 and 5, 5 for scenes
// 6 and 7), so a target does not identify its level.
constexpr std::array<LevelRow, 12> kLevels = {{
    {1, "Caught 1 Humain For Crocodile best Feed !"},
    {2, "Caught 2 Sheeps For Crocodile best Feed !"},
    {3, "Caught 3 zebra For Crocodile best Feed !"},
    {4, "Caught 4 Humain For Crocodile best Feed !"},
    {4, "Caught 4 Sheeps For Crocodile best Feed !"},
    {5, "Caught 5 Zebra For Crocodile best Feed !"},
    {5, "Caught 5 Different Targets For Crocodile best Feed !"},
    {6, "Caught 6 Different Targets For Crocodile best Feed !"},
    {7, "Caught 7 Different Targets For Crocodile best Feed !"},
    {8, "Caught 8 Different Targets For Crocodile best Feed !"},
    {9, "Caught 9 Different Targets For Crocodile best Feed !"},
    {10, "Caught 10 Different Targets For Crocodile best Feed !"},
}};

// Written out rather than spelled by code: the stored keys are what they are, "PPNinteen"
// included, and saved games depend on every letter.
const std::array<std::string, 60> kProgressKeys = {
    "PPOne",       "PPTwo",         "PPThree",       "PPFour",       "PPFive",
    "PPSix",       "PPSeven",       "PPEight",       "PPNine",       "PPTen",
    "PPEleven",    "PPTwelve",      "PPThirteen",    "PPFourteen",   "PPFifteen",
    "PPSixteen",   "PPSeventeen",   "PPEighteen",    "PPNinteen",    "PPTwenty",
    "PPTwentyOne", "PPTwentyTwo",   "PPTwentyThree", "PPTwentyFour", "PPTwentyFive",
    "PPTwentySix", "PPTwentySeven", "PPTwentyEight", "PPTwentyNine", "PPThirty",
    "PPThirtyOne", "PPThirtyTwo",   "PPThirtyThree", "PPThirtyFour", "PPThirtyFive",
    "PPThirtySix", "PPThirtySeven", "PPThirtyEight", "PPThirtyNine", "PPForty",
    "PPFortyOne",  "PPFortyTwo",    "PPFortyThree",  "PPFortyFour",  "PPFortyFive",
    "PPFortySix",  "PPFortySeven",  "PPFortyEight",  "PPFortyNine",  "PPFifty",
    "PPFiftyOne",  "PPFiftyTwo",    "PPFiftyThree",  "PPFiftyFour",  "PPFiftyFive",
    "PPFiftySix",  "PPFiftySeven",  "PPFiftyEight",  "PPFiftyNine",  "PPSixty",
};

}  // namespace

std::optional<LevelRow> levelRow(int sceneIndex) {
    // Checked before the subtraction, since scene 0 would otherwise become a huge unsigned index.
    if (sceneIndex < kFirstLevel || sceneIndex > kLastLevel) return std::nullopt;
    return kLevels[static_cast<std::size_t>(sceneIndex - 1)];
}

int progressSlot(int mode, int sceneIndex) {
    RB_ASSERT(
        mode >= 0 && mode < kModeCount && sceneIndex >= kFirstLevel && sceneIndex <= kLastLevel,
        "a progress slot asked for outside the five modes and twelve levels");
    // Mode 0 covers slots 1 to 12, and mode 1 starts at 13. Mode 4 with scene 12 gives 60, the
    // last key.
    return 12 * mode + sceneIndex;
}

const std::string& progressKey(int slot) {
    if (slot < 1 || slot > 60) throw std::out_of_range("progress slots are 1 to 60");
    return kProgressKeys[static_cast<std::size_t>(slot - 1)];
}

bool isProgressKey(const std::string& key) {
    // An exact, case-sensitive match against the whole key.
    return std::find(kProgressKeys.begin(), kProgressKeys.end(), key) != kProgressKeys.end();
}

}  // namespace rb
