// Shows and hides the panel on its own object, for buttons that open a notice of their own
// (the menu's coming-soon notice) alongside the game's handlers.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class PanelToggle : public Component {
public:
    void Show();
    void Hide();

    static void describe(Describe<PanelToggle>& d) {
        d.handler("Show", &PanelToggle::Show).handler("Hide", &PanelToggle::Hide);
    }
};

}  // namespace rb
