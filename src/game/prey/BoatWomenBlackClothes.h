// A boat passenger in black clothes, shown in the water once the boat is rammed. Any object tagged
// "Player" that touches it catches it and raises `CaughtBoatWomenBlack`.
#pragma once

#include "physics/Collider.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class BoatWomenBlackClothes : public Component {
public:
    static bool CaughtBoatWomenBlack;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<BoatWomenBlackClothes>& d) {
        d.staticField("CaughtBoatWomenBlack", &BoatWomenBlackClothes::CaughtBoatWomenBlack);
    }
};

}  // namespace rb
