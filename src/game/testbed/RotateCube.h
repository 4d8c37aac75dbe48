// Turns a piece of scenery about its own X axis at 8 degrees per second of game time while
// the Up arrow is held.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class RotateCube : public Component {
public:
    ObjectRef cube;

    void update() override;

    static void describe(Describe<RotateCube>& d) { d.field("cube", &RotateCube::cube); }
};

}  // namespace rb
