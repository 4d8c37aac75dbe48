// The menu scene's controller: the panel navigation from the main menu to the modes and each
// mode's levels, the level buttons, the mode buttons with their skin preview, and the lock
// covers that stored progress hides. The chosen mode travels to the levels in
// `selectcrocodiletexture`, which lives for the whole run.
#pragma once

#include <vector>

#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class MainMenu : public Component {
public:
    static int selectcrocodiletexture;

    MaterialRef CrocodileforchangeTexture;
    std::vector<TextureRef> Crocodiletextures;
    std::vector<ObjectRef> levels;    // 60 covers: entry 12 x mode + level - 1
    std::vector<ObjectRef> levels13;  // 5 covers: entry mode

    void start() override;

    void Play();
    void Modesbackbutton();
    void LevelSelectionBackButton();
    void BrownLevel1();
    void BrownLevel2();
    void BrownLevel3();
    void BrownLevel4();
    void BrownLevel5();
    void BrownLevel6();
    void BrownLevel7();
    void BrownLevel8();
    void BrownLevel9();
    void BrownLevel10();
    void BrownLevel11();
    void BrownLevel12();
    void Level13Button();
    void BackCommingSoonPanelButton();

    void BrownModeButton();
    void BlueModeButton();
    void BlackModeButton();
    void GreenModeButton();
    void RedModeButton();
    void BrownModeButtonLOCK();
    void BlueModeButtonLOCK();
    void BlackModeButtonLOCK();
    void GreenModeButtonLOCK();
    void RedModeButtonLOCK();

    // The outbound links; the store buttons ("Rate", "Icon1", ...) are frontend/StoreButtons.
    void More();
    void Facebook();

    static void describe(Describe<MainMenu>& d);

private:
    void loadLevel(int sceneIndex);
    void chooseMode(int mode);
    void previewSkin(int mode);
    void hideEarnedCovers();
};

}  // namespace rb
