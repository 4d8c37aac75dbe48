// Tiles a texture to the size of the object it covers: once, when the object starts, the
// shared material's texture repeats `tileScale` times per unit of the object's own scale.
// Every object with the same material sees the new tiling.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class FixedTiling : public Component {
public:
    float tileScale = 4.0f;

    void start() override;

    static void describe(Describe<FixedTiling>& d) {
        d.field("tileScale", &FixedTiling::tileScale);
    }
};

}  // namespace rb
