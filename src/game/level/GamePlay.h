// The level controller, one per level scene, on the interface camera object (the object that
// also carries the audio source the sound buttons mute). At level start it applies the level's
// catalogue row and resets the level; every frame it drains and feeds the crocodile's health,
// shows it on the health bar and tests for failure (health below 0) and success (catch target
// met with health above 0). A level that has ended runs the end-of-level camera step on every
// frame, and 3 seconds of game time later an outcome sequence stops game time and shows the
// failed or success panel (after scene 12, no panel). The in-level buttons' handlers and the
// catch counter that prey call live here too.
#pragma once

#include <vector>

#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rb {

class GamePlay : public Component {
public:
    // Game flags owned here.
    static float palyerhealth;
    static bool IsNitrosOn;
    static bool CrySound;

    // Scene fields.
    MaterialRef CrocodileforchangeTexture;
    std::vector<TextureRef> Crocodiletextures;
    ObjectRef CrocodileMainCamera;
    ObjectRef TouchJoyStick;
    ClipRef Die;
    ObjectRef Crocodile;
    int Dianimationplayonce = 1;
    ComponentRef<Sprite> playerBloodbar;
    bool LevelFailed = false;
    bool LevelComplete = false;
    ComponentRef<Label> EnemyesLabel;
    int TotalEnmyes = 0;
    bool ShowHintPanel = false;
    ComponentRef<Label> HintLabel;

    void start() override;
    void update() override;

    // End of level (see the outcome sequences in GamePlay.cpp).
    void CamerarotateFunction();
    void LevelCompleteSystem();

    // Called by every prey component on a catch.
    void EnemyDeadDecrement();

    // In-level controls.
    void PauseButton();
    void ResumeButton();
    void SoundOff();
    void SoundOn();
    void MainmenuButton();
    void RestartButton();
    void NextButton();
    void NitrosButton();
    // The store buttons ("RateButton", "Icon1", ...) are frontend/StoreButtons.

    static void describe(Describe<GamePlay>& d);

private:
    void preloadInterstitial();
    void showOutcome(const char* shownPanel);
    void setOrbitEnabled(bool enabled);
    void waitForLevelFailed();
    void waitForLevelSuccessfull();
    void waitForLevelSuccessfull12();
    void waitForcameraRotateEnd();
    void waitforHintPanelShow();
    void waitForNitros();
    void setInterfaceSoundMuted(bool muted);
};

}  // namespace rb
