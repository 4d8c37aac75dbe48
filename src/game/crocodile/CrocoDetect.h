// A water volume of the level. While a contact with its trigger lasts, `Enterwater` tells the
// crocodile to swim. All volumes share the one flag, and whatever enters or leaves sets or
// clears it: there is no count of who is inside.
#pragma once

#include "physics/Collider.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class CrocoDetect : public Component {
public:
    static bool Enterwater;

    void start() override { Enterwater = false; }
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void describe(Describe<CrocoDetect>& d) {
        d.staticField("Enterwater", &CrocoDetect::Enterwater);
    }
};

}  // namespace rb
