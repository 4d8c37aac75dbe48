// A boat passenger in pink clothes, shown in the water once the boat is rammed. Any object tagged
// "Player" that touches it catches it and raises `CaughtBoatWomenPink`.
#pragma once

#include "physics/Collider.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class BoatwomenPinkClothes : public Component {
public:
    static bool CaughtBoatWomenPink;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<BoatwomenPinkClothes>& d) {
        d.staticField("CaughtBoatWomenPink", &BoatwomenPinkClothes::CaughtBoatWomenPink);
    }
};

}  // namespace rb
