// An interface panel: a group of interface elements shown with alpha 1 and hidden with alpha 0.
// A hidden panel draws nothing and its buttons take no touches; the object stays active, so
// the game can always find it by name.
#pragma once

#include "platform/Component.h"
#include "platform/Fields.h"

namespace rb {

class Panel : public Component {
public:
    float alpha = 1.0f;

    static void describe(Describe<Panel>& d) { d.field("alpha", &Panel::alpha); }
};

}  // namespace rb
