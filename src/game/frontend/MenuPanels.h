// The ten panels of the menu and the panel switch: every switch writes all ten alphas, in this
// order, looking each panel up afresh, so at most one panel is left showing.
#pragma once

#include <array>

namespace rb {

class Engine;

inline constexpr std::array<const char*, 10> kMenuPanels = {
    "MainMenuPanel",
    "ModesSelectionPanel",
    "BrownLevelSelectionPanelPanel",
    "BlueLevelSelectionPanelPanel",
    "BlackLevelSelectionPanelPanel",
    "GreenLevelSelectionPanelPanel",
    "RedLevelSelectionPanelPanel",
    "LoadingPanel",
    "gdprrejectscene",
    "gdprscene",
};

// Shows `target` and hides the other nine; a null target hides all ten.
void switchMenuPanel(Engine& engine, const char* target);

// The start-up consent test shared by the menu and the consent screen: open question, consent
// screen; settled, main menu; any other stored value, the panels as the scene made them.
void showPanelForConsent(Engine& engine);

}  // namespace rb
