// What opens a locked level. The cover over a level not yet open says it under the level's
// number, and a tap on the cover (or Enter or a gamepad's South on it) says it in full as a
// short notice at the top of the screen: "Win Brown level 4 to unlock level 5."
#pragma once

#include <string>

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class UnlockHint : public Component {
public:
    std::string text;

    // Bound to the cover's button.
    void Explain();

    static void describe(Describe<UnlockHint>& d) {
        d.field("text", &UnlockHint::text);
        d.handler("Explain", &UnlockHint::Explain);
    }
};

}  // namespace rb
