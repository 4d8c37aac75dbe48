// A button: a tap inside its object's rectangle (UiRect.h) invokes its handlers, in the order
// the scene lists them. A tap is a finger (or the mouse) going down and coming up again on the
// same button. Give the object a Sprite to show the button and a Label child for its caption.
//
//   {"type": "Button", "onClick": [{"object": "MenuController", "component": "MainMenu",
//                                   "method": "Play"}]}
#pragma once

#include <vector>

#include "core/Binding.h"
#include "core/Component.h"
#include "core/Fields.h"

namespace rb {

class Button : public Component {
public:
    std::vector<Binding> onClick;
    // A button that is not interactable still shows and still stops touches, but does nothing.
    bool interactable = true;

    // Whether a finger is down on the button now, or tapped it in this frame, for the renderer to
    // show it pressed.
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }

    // Invokes every handler; one that fails does not keep the others from running.
    void click();

    static void describe(Describe<Button>& d) {
        d.field("onClick", &Button::onClick).field("interactable", &Button::interactable);
        d.handler("click", &Button::click);
    }

private:
    bool pressed_ = false;
};

}  // namespace rb
