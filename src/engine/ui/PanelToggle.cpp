#include "ui/PanelToggle.h"

#include "core/GameObject.h"
#include "core/References.h"
#include "ui/Panel.h"

namespace rb {

void PanelToggle::Show() { needComponent<Panel>(gameObject(), "panel").alpha = 1.0f; }

void PanelToggle::Hide() { needComponent<Panel>(gameObject(), "panel").alpha = 0.0f; }

}  // namespace rb
