// Moves a character along the world Z axis at the speed its animator reports in the float
// parameter "Runspeed", whatever way the character faces; the component takes the place of
// the animator's own motion. Without an animator it does nothing.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class RootMotionScript : public Component {
public:
    // The engine's animator has no motion of its own to apply, so the per-frame update is
    // where this component moves the character.
    void update() override;

    static void describe(Describe<RootMotionScript>&) {}
};

}  // namespace rb
