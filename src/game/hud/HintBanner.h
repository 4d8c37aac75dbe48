// The start-of-level hint as a banner under the health bar, where it hides nothing of the
// hunt. Levels from `boatsFromLevel` on have boats, and the banner gains a second line under the
// level's hint telling that a boat can be rammed to reach its passengers; before that the banner
// is one line high.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class HintBanner : public Component {
public:
    ObjectRef BoatLine;
    int boatsFromLevel = 7;
    float lineHeight = 40.0f;  // reference pixels the second line adds below the banner

    void start() override;

    static void describe(Describe<HintBanner>& d) {
        d.field("BoatLine", &HintBanner::BoatLine)
            .field("boatsFromLevel", &HintBanner::boatsFromLevel)
            .field("lineHeight", &HintBanner::lineHeight);
    }
};

}  // namespace rb
