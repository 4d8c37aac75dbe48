/*
 * Shows or hides the panel on its own object through alpha; the object must have one.
 */
#include "platform/PanelToggle.h"

#include "platform/GameObject.h"
#include "platform/Panel.h"
#include "platform/References.h"

namespace rb {

void PanelToggle::Show() { needComponent<Panel>(gameObject(), "panel").alpha = 1.0f; }

void PanelToggle::Hide() { needComponent<Panel>(gameObject(), "panel").alpha = 0.0f; }

}  // namespace rb
