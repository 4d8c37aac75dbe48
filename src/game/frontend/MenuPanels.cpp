/*
 * Switches menu panels through their alpha alone, comparing names by their text, so a target
 * missing from kMenuPanels hides all ten just as null does.
 */
#include "frontend/MenuPanels.h"

#include <cstring>

#include "hub/Engine.h"
#include "ui/Panel.h"

namespace rb {

void switchMenuPanel(Engine& engine, const char* target) {
    for (const char* name : kMenuPanels) {
        const bool shown = target != nullptr && std::strcmp(name, target) == 0;
        needComponent<Panel>(engine.needObject(name), "panel").alpha = shown ? 1.0f : 0.0f;
    }
}

void showPanelForConsent(Engine& engine) {
    // An unset value reads as 0 and so counts as an open question.
    if (engine.settings().getInt("GDPR", 0) == 0) switchMenuPanel(engine, "gdprscene");
    if (engine.settings().getInt("GDPR", 0) == 1) switchMenuPanel(engine, "MainMenuPanel");
}

}  // namespace rb
