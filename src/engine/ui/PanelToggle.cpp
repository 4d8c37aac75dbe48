/*
 * Switches the panel on its own object by alpha alone, leaving the object's active state
 * untouched.
 */
#include "ui/PanelToggle.h"

#include "scene/GameObject.h"
#include "scene/References.h"
#include "ui/Panel.h"

namespace rb {

void PanelToggle::Show() { needComponent<Panel>(gameObject(), "panel").alpha = 1.0f; }

void PanelToggle::Hide() { needComponent<Panel>(gameObject(), "panel").alpha = 0.0f; }

}  // namespace rb
