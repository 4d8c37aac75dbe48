// The level grids' record of the player's wins: under the number of every level won in a mode,
// its best run as stars by the most health left and the fastest time ("★★☆ 0:42"). Written when
// the menu starts, from the stored best runs (settings/BestRuns.h); a level never won shows none.
#pragma once

#include <vector>

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class LevelRecords : public Component {
public:
    // 60 labels, one on each level button: entry 12 x mode + level - 1, as the progress slots.
    std::vector<ObjectRef> Records;

    void start() override;

    static void describe(Describe<LevelRecords>& d) { d.field("Records", &LevelRecords::Records); }
};

}  // namespace rb
