// A boat passenger in red clothes, shown in the water once the boat is rammed. Any object tagged
// "Player" that touches it catches it and raises `CaughtBoatWomenRed`.
#pragma once

#include "physics/Collider.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class BoatmanAI : public Component {
public:
    static bool CaughtBoatWomenRed;

    void start() override;
    void onTriggerEnter(Collider& other) override;

    static void describe(Describe<BoatmanAI>& d) {
        d.staticField("CaughtBoatWomenRed", &BoatmanAI::CaughtBoatWomenRed);
    }
};

}  // namespace rb
