/*
 * Drives the menu scene by turning button handlers into panel switches, skin previews and scene
 * loads. On start it picks the opening panel from the stored consent, resets the time scale,
 * previews skin 0 and takes away the covers that progress has earned. A mode button stores the
 * mode in the static selectcrocodiletexture and opens that mode's level panel; a level button then
 * passes on a scene index alone. The mode therefore has to be chosen before a level loads, or the
 * level sees the value left from earlier.
 */
#include "frontend/MainMenu.h"

#include <array>

#include "frontend/MenuPanels.h"
#include "frontend/OutboundLinks.h"
#include "frontend/StoreButtons.h"
#include "hub/Engine.h"
#include "rules/LevelCatalogue.h"

namespace rb {

// Static, so the value outlives this component when the scene changes; 0 is the brown mode until a
// mode button writes another.
int MainMenu::selectcrocodiletexture = 0;

namespace {

// The level-selection panel of each mode, by mode number.
constexpr std::array<const char*, kModeCount> kLevelPanels = {
    "BrownLevelSelectionPanelPanel", "BlueLevelSelectionPanelPanel",
    "BlackLevelSelectionPanelPanel", "GreenLevelSelectionPanelPanel",
    "RedLevelSelectionPanelPanel",
};

// Bounds-checked access to the cover lists, so that a list set up too short in the scene is
// reported by name and index instead of being read past its end.
const ObjectRef& entry(const std::vector<ObjectRef>& list, int index, const char* listName) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
        failStep(std::string(listName) + " has no entry " + std::to_string(index));
    }
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

void MainMenu::start() {
    Engine& e = engine();
    e.ads().preloadInterstitial(e.config().adUnitId, "", "");
    showPanelForConsent(e);
    // Puts game time at normal speed, whatever scale was in force when the menu was entered.
    e.setTimeScale(1.0f);
    previewSkin(0);  // the menu always shows brown; the chosen mode is left as it is
    hideEarnedCovers();
}

// Only ever switches covers off; a slot without matching progress keeps its cover as the scene set
// it.
void MainMenu::hideEarnedCovers() {
    SettingsStore& settings = engine().settings();
    for (int slot = 1; slot <= 60; ++slot) {
        // A slot counts only when its key holds the slot's own number. A missing key reads as 0,
        // which cannot match because slots start at 1.
        const bool won = settings.getInt(progressKey(slot), 0) == slot;
        if (!won) continue;
        entry(levels, slot - 1, "levels")->setActive(false);
        // The last slot of each block of 12 also clears that mode's entry in levels13: slot 24
        // hides levels entry 23 and levels13 entry 24 / 12 - 1 = 1, the blue mode.
        if (slot % 12 == 0) entry(levels13, slot / 12 - 1, "levels13")->setActive(false);
    }
}

// Changes the shown skin without touching the chosen mode. A negative mode becomes a huge number
// in the cast, so the single comparison reports it as well.
void MainMenu::previewSkin(int mode) {
    if (Crocodiletextures.size() <= static_cast<std::size_t>(mode)) {
        failStep("Crocodiletextures has no skin for mode " + std::to_string(mode));
    }
    CrocodileforchangeTexture->mainTexture = Crocodiletextures[static_cast<std::size_t>(mode)];
}

// Expects a mode from 0 to kModeCount - 1, as the panel table is indexed without a check of its
// own. Mode 2, for example, stores 2, shows Crocodiletextures entry 2 and opens
// "BlackLevelSelectionPanelPanel".
void MainMenu::chooseMode(int mode) {
    selectcrocodiletexture = mode;
    previewSkin(mode);
    switchMenuPanel(engine(), kLevelPanels[static_cast<std::size_t>(mode)]);
}

void MainMenu::loadLevel(int sceneIndex) {
    // The change happens at the end of the frame, so the loading notice is up meanwhile.
    engine().loadScene(sceneIndex);
    switchMenuPanel(engine(), "LoadingPanel");
}

void MainMenu::Play() { switchMenuPanel(engine(), "ModesSelectionPanel"); }
void MainMenu::Modesbackbutton() { switchMenuPanel(engine(), "MainMenuPanel"); }
void MainMenu::LevelSelectionBackButton() { switchMenuPanel(engine(), "ModesSelectionPanel"); }
// Scene indices 1 to 12 match the level numbers and carry no mode, which stays in
// selectcrocodiletexture.
void MainMenu::BrownLevel1() { loadLevel(1); }
void MainMenu::BrownLevel2() { loadLevel(2); }
void MainMenu::BrownLevel3() { loadLevel(3); }
void MainMenu::BrownLevel4() { loadLevel(4); }
void MainMenu::BrownLevel5() { loadLevel(5); }
void MainMenu::BrownLevel6() { loadLevel(6); }
void MainMenu::BrownLevel7() { loadLevel(7); }
void MainMenu::BrownLevel8() { loadLevel(8); }
void MainMenu::BrownLevel9() { loadLevel(9); }
void MainMenu::BrownLevel10() { loadLevel(10); }
void MainMenu::BrownLevel11() { loadLevel(11); }
void MainMenu::BrownLevel12() { loadLevel(12); }
// A null target matches no name, so all ten panels go to alpha 0.
void MainMenu::Level13Button() { switchMenuPanel(engine(), nullptr); }
void MainMenu::BackCommingSoonPanelButton() { switchMenuPanel(engine(), "MainMenuPanel"); }

void MainMenu::BrownModeButton() { chooseMode(0); }
void MainMenu::BlueModeButton() { chooseMode(1); }
void MainMenu::BlackModeButton() { chooseMode(2); }
void MainMenu::GreenModeButton() { chooseMode(3); }
void MainMenu::RedModeButton() { chooseMode(4); }
// The LOCK handlers preview the skin and nothing more: the stored mode and the open panel stay as
// they are.
void MainMenu::BrownModeButtonLOCK() { previewSkin(0); }
void MainMenu::BlueModeButtonLOCK() { previewSkin(1); }
void MainMenu::BlackModeButtonLOCK() { previewSkin(2); }
void MainMenu::GreenModeButtonLOCK() { previewSkin(3); }
void MainMenu::RedModeButtonLOCK() { previewSkin(4); }

void MainMenu::More() { openPublisherSearch(engine()); }
void MainMenu::Facebook() { openWebPage(engine(), "socialPage"); }

void MainMenu::describe(Describe<MainMenu>& d) {
    // The static member needs staticField because its address is a plain int pointer, not a
    // pointer to member like the others.
    d.field("CrocodileforchangeTexture", &MainMenu::CrocodileforchangeTexture)
        .field("Crocodiletextures", &MainMenu::Crocodiletextures)
        .staticField("selectcrocodiletexture", &MainMenu::selectcrocodiletexture)
        .field("levels", &MainMenu::levels)
        .field("levels13", &MainMenu::levels13);
    d.handler("Play", &MainMenu::Play)
        .handler("Modesbackbutton", &MainMenu::Modesbackbutton)
        .handler("LevelSelectionBackButton", &MainMenu::LevelSelectionBackButton)
        .handler("BrownLevel1", &MainMenu::BrownLevel1)
        .handler("BrownLevel2", &MainMenu::BrownLevel2)
        .handler("BrownLevel3", &MainMenu::BrownLevel3)
        .handler("BrownLevel4", &MainMenu::BrownLevel4)
        .handler("BrownLevel5", &MainMenu::BrownLevel5)
        .handler("BrownLevel6", &MainMenu::BrownLevel6)
        .handler("BrownLevel7", &MainMenu::BrownLevel7)
        .handler("BrownLevel8", &MainMenu::BrownLevel8)
        .handler("BrownLevel9", &MainMenu::BrownLevel9)
        .handler("BrownLevel10", &MainMenu::BrownLevel10)
        .handler("BrownLevel11", &MainMenu::BrownLevel11)
        .handler("BrownLevel12", &MainMenu::BrownLevel12)
        .handler("Level13Button", &MainMenu::Level13Button)
        .handler("BackCommingSoonPanelButton", &MainMenu::BackCommingSoonPanelButton)
        .handler("BrownModeButton", &MainMenu::BrownModeButton)
        .handler("BlueModeButton", &MainMenu::BlueModeButton)
        .handler("BlackModeButton", &MainMenu::BlackModeButton)
        .handler("GreenModeButton", &MainMenu::GreenModeButton)
        .handler("RedModeButton", &MainMenu::RedModeButton)
        .handler("BrownModeButtonLOCK", &MainMenu::BrownModeButtonLOCK)
        .handler("BlueModeButtonLOCK", &MainMenu::BlueModeButtonLOCK)
        .handler("BlackModeButtonLOCK", &MainMenu::BlackModeButtonLOCK)
        .handler("GreenModeButtonLOCK", &MainMenu::GreenModeButtonLOCK)
        .handler("RedModeButtonLOCK", &MainMenu::RedModeButtonLOCK)
        .handler("More", &MainMenu::More)
        .handler("Facebook", &MainMenu::Facebook);
    // Adds six more handlers, "Rate" for the game's own page and one for each of the five promoted
    // games.
    describeStoreButtons(d, "Rate");
}

}  // namespace rb
