// An interface panel: a group of interface elements shown with alpha 1 and hidden with alpha 0.
// The alpha applies to the panel's object and everything under it: the renderer multiplies the
// alphas of all panels above an element into its opacity, and an element under a panel of
// alpha 0 draws nothing and takes no touches. The object stays active, so the game can always
// find it by name. A panel draws nothing of its own; give its object a Sprite for a backdrop.
// A panel with an `inputDelay` keeps its buttons from taking taps and key presses until it has
// been shown that many seconds of real time, so a tap meant for what was there before does not
// land on it.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class Panel : public Component {
public:
    float alpha = 1.0f;
    float inputDelay = 0.0f;

    static void describe(Describe<Panel>& d) {
        d.field("alpha", &Panel::alpha).field("inputDelay", &Panel::inputDelay);
    }
};

}  // namespace rb
