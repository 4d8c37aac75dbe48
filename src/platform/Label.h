// A text label of the interface.
#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Fields.h"

namespace rb {

class Label : public Component {
public:
    std::string text;

    static void describe(Describe<Label>& d) { d.field("text", &Label::text); }
};

}  // namespace rb
