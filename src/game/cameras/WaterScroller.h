// Scrolling water: slides the water surface's texture with game time, slowly across and ten
// times faster along, and asks the main camera for a depth texture, which the water shader
// uses to fade the shallows. The scroll follows game time, so the water stands still while
// the game is paused. The object's own material copy scrolls, not the shared asset.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class WaterScroller : public Component {
public:
    float scrollSpeed = 0.1f;

    void update() override;

    static void describe(Describe<WaterScroller>& d) {
        d.field("scrollSpeed", &WaterScroller::scrollSpeed);
    }
};

}  // namespace rb
