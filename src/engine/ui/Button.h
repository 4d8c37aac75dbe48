// A button: a tap inside its object's rectangle (UiRect.h) invokes its handlers, in the order
// the scene lists them. A tap is a finger (or the mouse) going down and coming up again on the
// same button. Any of its `keys` pressed while it is shown does the same (Escape on a Back
// button, the gamepad's Start on Pause), and so does Enter on the button that has the keyboard
// focus (Ui.h). Give the object a Sprite to show the button and a Label child for its caption.
//
//   {"type": "Button", "onClick": [{"object": "MenuController", "component": "MainMenu",
//                                   "method": "Play"}], "keys": ["Escape", "PadEast"]}
//
// A button that stands for a setting (Mute, Sound) sets `showsState`; the game keeps `selected`
// true while its setting is the one in force, and it is drawn lit, the other dimmed.
#pragma once

#include <string>
#include <vector>

#include "scene/Binding.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class Button : public Component {
public:
    std::vector<Binding> onClick;
    // A button that is not interactable still shows and still stops touches, but does nothing.
    bool interactable = true;
    std::vector<std::string> keys;
    bool showsState = false;
    bool selected = false;

    // Whether a finger is down on the button now, or tapped it in this frame, for the renderer to
    // show it pressed.
    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    // Whether it has the keyboard and gamepad focus, for the renderer to ring it.
    bool focused() const { return focused_; }
    void setFocused(bool focused) { focused_ = focused; }

    // Invokes every handler; one that fails does not keep the others from running.
    void click();

    static void describe(Describe<Button>& d) {
        d.field("onClick", &Button::onClick)
            .field("interactable", &Button::interactable)
            .field("keys", &Button::keys)
            .field("showsState", &Button::showsState)
            .field("selected", &Button::selected);
        d.handler("click", &Button::click);
    }

private:
    bool pressed_ = false;
    bool focused_ = false;
};

}  // namespace rb
