// A text label of the interface: the text drawn inside its object's rectangle (UiRect.h), at a
// font size in reference pixels that scales with the screen like every other size, aligned in
// the rectangle and wrapped at its width. Labels take no touches: a caption on a button leaves
// the button tappable.
#pragma once

#include <string>

#include "scene/Component.h"
#include "scene/Fields.h"
#include "ui/UiRect.h"

namespace rb {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Label : public Component {
public:
    std::string text;
    float fontSize = 32.0f;  // reference pixels: the height of a line
    Colour colour;
    HorizontalAlign horizontalAlign = HorizontalAlign::Center;
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    // Breaks lines between words to stay inside the rectangle's width; otherwise one line.
    bool wrap = true;

    static void describe(Describe<Label>& d) {
        d.field("text", &Label::text)
            .field("fontSize", &Label::fontSize)
            .field("colour", &Label::colour)
            .enumField("horizontalAlign", &Label::horizontalAlign, {"Left", "Center", "Right"})
            .enumField("verticalAlign", &Label::verticalAlign, {"Top", "Middle", "Bottom"})
            .field("wrap", &Label::wrap);
    }
};

}  // namespace rb
