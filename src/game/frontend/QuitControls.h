// Leaving the game from its main menu. Where the program can close itself (the desktop window)
// the menu shows Quit, and Escape there presses it; it asks first, and only the answer Quit
// closes the game. In a browser the page is closed by the browser, so there is no Quit at all.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class QuitControls : public Component {
public:
    ObjectRef QuitButton;  // switched off where the host cannot quit

    void start() override;
    // Bound to the question's Quit button: asks the host to close the game.
    void Quit();

    static void describe(Describe<QuitControls>& d) {
        d.field("QuitButton", &QuitControls::QuitButton);
        d.handler("Quit", &QuitControls::Quit);
    }
};

}  // namespace rb
