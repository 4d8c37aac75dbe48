/*
 * Runs a level from reset to outcome. start() resets the shared state, then update() works in a
 * fixed order: health, bar, failure, success, hint. Delayed steps are named sequences, and
 * startSequenceIfIdle lets update() ask for one on every frame without piling up copies. The
 * outcome sequences and the pause handlers share the time scale, the interface sound, CrySound and
 * the four level panels, so a change to one of them has to keep the others in step.
 */
#include "level/GamePlay.h"

#include <string>

#include "anim/Animation.h"
#include "audio/AudioSource.h"
#include "cameras/CameraRotateArroundCrocodile.h"
#include "frontend/MainMenu.h"
#include "frontend/StoreButtons.h"
#include "hub/Engine.h"
#include "rules/LevelCatalogue.h"
#include "rules/PreyKinds.h"
#include "scene/Binding.h"
#include "ui/Joystick.h"
#include "ui/Panel.h"
#include "view/SmoothFollow.h"

namespace rb {

float GamePlay::palyerhealth = 0.0f;
bool GamePlay::IsNitrosOn = false;
bool GamePlay::CrySound = false;

namespace {

constexpr double kEndingSeconds = 3.0;
constexpr double kHintSeconds = 4.0;
constexpr double kNitroSeconds = 10.0;

// Panels are found by name at each use and shown or hidden by alpha alone.
void setPanel(Engine& engine, const char* name, bool shown) {
    needComponent<Panel>(engine.needObject(name), "panel").alpha = shown ? 1.0f : 0.0f;
}

bool isLevelScene(int sceneIndex) { return sceneIndex >= kFirstLevel && sceneIndex <= kLastLevel; }

// Guards the use of the mode as an index into Crocodiletextures, so kModeCount itself is already
// out of range.
bool isMode(int mode) { return mode >= 0 && mode < kModeCount; }

}  // namespace

void GamePlay::preloadInterstitial() {
    engine().ads().preloadInterstitial(engine().config().adUnitId, "", "");
}

void GamePlay::start() {
    Engine& e = engine();
    preloadInterstitial();
    // A scene without a catalogue row keeps the hint text and catch target its own fields hold.
    if (const auto row = levelRow(e.sceneIndex())) {
        HintLabel->text = row->hint;
        TotalEnmyes = row->catchTarget;
    }
    EnemyesLabel->text = std::to_string(TotalEnmyes);
    // 10 is a full bar, since update() shows health divided by 10. At a drain of 0.1 a second, a
    // crocodile that never eats lasts about 100 seconds of game time.
    palyerhealth = 10.0f;
    LevelFailed = false;
    LevelComplete = false;
    // Pausing and the outcome sequences set the time scale to 0, and the buttons that load a level
    // do not raise it themselves, so the level sets it running here.
    e.setTimeScale(1.0f);
    // 1 arms the death clip; CamerarotateFunction moves it to 2 once the clip has been played.
    Dianimationplayonce = 1;
    const int mode = MainMenu::selectcrocodiletexture;
    if (isMode(mode)) {
        // A list as long as the mode number is still one short: mode 2 needs at least three
        // textures.
        if (static_cast<int>(Crocodiletextures.size()) <= mode) {
            failStep("Crocodiletextures has no skin for mode " + std::to_string(mode));
        }
        CrocodileforchangeTexture->mainTexture = Crocodiletextures[static_cast<std::size_t>(mode)];
    }
    setOrbitEnabled(false);
    IsNitrosOn = false;
    CrySound = false;
    TouchJoyStick->setActive(true);
    ShowHintPanel = true;
    setPanel(e, "GamePlayPanel", true);
    setPanel(e, "PausedPanel", false);
    setPanel(e, "LaveledFailed", false);
    setPanel(e, "LaveledSuccess", false);
    setPanel(e, "CloudeHintPanel", false);
    setPanel(e, "CommingSoonPanel", false);
}

void GamePlay::update() {
    Engine& e = engine();
    const int scene = e.sceneIndex();
    const float dt = e.deltaTime();

    if (isLevelScene(scene)) {
        palyerhealth -= 0.1f * dt;
        // Feeding adds a fixed amount per frame, so it follows the frame rate and goes on
        // during a pause; only the drain terms use game time. The bar tested is last frame's.
        if (anyCaughtFlag() && playerBloodbar->fillAmount() < 1.0f) {
            // At 60 frames a second this adds 6.0 a second against drains of 0.6, a net gain of
            // 5.4; at 30 frames it is 3.0 less 0.6, so 2.4.
            palyerhealth += 0.1f;
            palyerhealth -= 0.5f * dt;
        }
    }

    // Health itself has no cap. Feeding stops only when the bar is seen full on the following
    // frame, so 9.95 can still rise to just under 10.05.
    playerBloodbar->setFillAmount(palyerhealth / 10.0f);

    // Health of exactly 0 meets neither this test nor the one for success; the level goes on until
    // the next drain takes it below.
    if (palyerhealth < 0.0f) {
        startSequenceIfIdle("waitForLevelFailed", kEndingSeconds, [this] { waitForLevelFailed(); });
        LevelFailed = true;
        CamerarotateFunction();
    } else if (LevelFailed || LevelComplete) {
        // The success block further down sets LevelComplete after this test, so a win found there
        // gets its first camera step on the next frame.
        CamerarotateFunction();
    }

    const int mode = MainMenu::selectcrocodiletexture;
    if (isLevelScene(scene) && isMode(mode) && TotalEnmyes <= 0 && palyerhealth > 0.0f) {
        if (scene == kLastLevel) {
            startSequenceIfIdle("waitForLevelSuccessfull12", kEndingSeconds,
                                [this] { waitForLevelSuccessfull12(); });
        } else {
            startSequenceIfIdle("waitForLevelSuccessfull", kEndingSeconds,
                                [this] { waitForLevelSuccessfull(); });
        }
        LevelComplete = true;
        EnemyesLabel->text = std::to_string(TotalEnmyes) + "0";
        const int slot = progressSlot(mode, scene);
        const std::string& key = progressKey(slot);
        // The number stored under a key only goes up: slot 5 is written over 4 or less, so
        // replaying a level does not lower it. This block runs again on each frame after the win,
        // and the test also keeps it from writing the same slot again.
        if (e.settings().getInt(key, 0) <= slot - 1) e.settings().setInt(key, slot);
    }

    // Shows the panel again on every frame while the flag is up, so waitforHintPanelShow has to
    // clear the flag as well as hide the panel, or the hint would return at once.
    if (ShowHintPanel) {
        setPanel(e, "CloudeHintPanel", true);
        startSequenceIfIdle("waitforHintPanelShow", kHintSeconds,
                            [this] { waitforHintPanelShow(); });
    }
}

// Called on every frame once the level has ended, so each step here must stand being repeated.
// Playing the clip would start it over, hence its own guard.
void GamePlay::CamerarotateFunction() {
    setOrbitEnabled(true);
    needComponent<SmoothFollow>(*CrocodileMainCamera, "SmoothFollow").setEnabled(false);
    Joystick& joystick = needComponent<Joystick>(*TouchJoyStick, "Joystick");
    joystick.vertical.enabled = false;
    joystick.horizontal.enabled = false;
    // The crocodile's room sits above the level's, so it is told by name, as a button tells it.
    Binding{Crocodile, "Crocodile", "WaterEndForLevels"}.invoke();
    // Reached after a win as well as a failure, so the Die clip plays in both cases, once per
    // level.
    if (Dianimationplayonce == 1) {
        needComponent<Animation>(*Crocodile, "Animation").play(Die);
        Dianimationplayonce = 2;
    }
    TouchJoyStick->setActive(false);
    startSequenceIfIdle("waitForcameraRotateEnd", kEndingSeconds,
                        [this] { waitForcameraRotateEnd(); });
}

// Tests for a win when called, beside the test update() makes on each frame. Using the same
// sequence names keeps the two from starting the same outcome twice. No progress is stored here;
// that happens in update().
void GamePlay::LevelCompleteSystem() {
    const int scene = engine().sceneIndex();
    const bool targetMet = TotalEnmyes <= 0 && palyerhealth > 0.0f;
    if (scene >= kFirstLevel && scene < kLastLevel && targetMet) {
        startSequenceIfIdle("waitForLevelSuccessfull", kEndingSeconds,
                            [this] { waitForLevelSuccessfull(); });
        LevelComplete = true;
        EnemyesLabel->text = std::to_string(TotalEnmyes) + "0";
    }
    if (scene == kLastLevel && targetMet && MainMenu::selectcrocodiletexture == 0) {
        startSequenceIfIdle("waitForLevelSuccessfull12", kEndingSeconds,
                            [this] { waitForLevelSuccessfull12(); });
        LevelComplete = true;
        EnemyesLabel->text = std::to_string(TotalEnmyes) + "0";
    }
}

// The three outcome sequences differ only in the panel they show; after scene 12, none.
void GamePlay::showOutcome(const char* shownPanel) {
    Engine& e = engine();
    SoundOff();
    // HumanAI::update copies this flag into the crying sound's mute while the human runs, so
    // muting that source alone would not last.
    CrySound = true;
    e.setTimeScale(0.0f);
    for (const char* panel : {"GamePlayPanel", "PausedPanel", "LaveledFailed", "LaveledSuccess"}) {
        // With a null name all four panels are hidden. The null test has to come first, because
        // comparing a std::string with a null pointer is undefined.
        setPanel(e, panel, shownPanel != nullptr && std::string(panel) == shownPanel);
    }
    setOrbitEnabled(false);
}

void GamePlay::waitForLevelFailed() { showOutcome("LaveledFailed"); }

void GamePlay::waitForLevelSuccessfull() { showOutcome("LaveledSuccess"); }

// Leaves every level panel hidden with time stopped, which is the state EndOfGame waits for before
// showing its own panel.
void GamePlay::waitForLevelSuccessfull12() { showOutcome(nullptr); }

void GamePlay::waitForcameraRotateEnd() { setOrbitEnabled(false); }

void GamePlay::setOrbitEnabled(bool enabled) {
    needComponent<CameraRotateArroundCrocodile>(*CrocodileMainCamera,
                                                "CameraRotateArroundCrocodile")
        .setEnabled(enabled);
}

void GamePlay::waitforHintPanelShow() {
    setPanel(engine(), "CloudeHintPanel", false);
    ShowHintPanel = false;
}

// Nothing stops the count at 0, so one catch too many gives -1; the win tests use <= 0 and still
// pass.
void GamePlay::EnemyDeadDecrement() {
    TotalEnmyes -= 1;
    EnemyesLabel->text = std::to_string(TotalEnmyes);
}

void GamePlay::PauseButton() {
    Engine& e = engine();
    e.setTimeScale(0.0f);
    SoundOff();
    CrySound = true;
    TouchJoyStick->setActive(false);
    setPanel(e, "GamePlayPanel", false);
    setPanel(e, "PausedPanel", true);
    setPanel(e, "LaveledFailed", false);
    setPanel(e, "LaveledSuccess", false);
}

void GamePlay::ResumeButton() {
    Engine& e = engine();
    preloadInterstitial();
    // pauseLevelIfPlaying pauses only at a time scale of exactly 1, so another value here would
    // switch that off after the first pause.
    e.setTimeScale(1.0f);
    CrySound = false;
    SoundOn();
    TouchJoyStick->setActive(true);
    setPanel(e, "GamePlayPanel", true);
    setPanel(e, "PausedPanel", false);
    setPanel(e, "LaveledFailed", false);
    setPanel(e, "LaveledSuccess", false);
}

// The one place that writes this mute flag for the level's buttons and outcomes. SoundButtons
// reads the same source each frame, so its lights follow without being told.
void GamePlay::setInterfaceSoundMuted(bool muted) {
    GameObject& interfaceCamera = engine().needObject(scene().setting("interfaceCamera"));
    needComponent<AudioSource>(interfaceCamera, "AudioSource").mute = muted;
}

void GamePlay::SoundOff() { setInterfaceSoundMuted(true); }

void GamePlay::SoundOn() { setInterfaceSoundMuted(false); }

void GamePlay::MainmenuButton() { engine().loadScene(0); }

void GamePlay::RestartButton() { engine().loadScene(engine().sceneIndex()); }

void GamePlay::NextButton() { engine().loadScene(engine().sceneIndex() + 1); }

void GamePlay::NitrosButton() {
    IsNitrosOn = true;
    // Every press has its own 10 seconds; the earliest one still waiting ends nitro.
    startSequence("waitForNitros", kNitroSeconds, [this] { waitForNitros(); });
}

// With presses at 0 and 6 seconds, the first sequence ends nitro at 10 and the second clears the
// flag again at 16, so a press at 12 lasts only 4 seconds.
void GamePlay::waitForNitros() { IsNitrosOn = false; }

void GamePlay::describe(Describe<GamePlay>& d) {
    d.field("CrocodileforchangeTexture", &GamePlay::CrocodileforchangeTexture)
        .field("Crocodiletextures", &GamePlay::Crocodiletextures)
        .field("CrocodileMainCamera", &GamePlay::CrocodileMainCamera)
        .field("TouchJoyStick", &GamePlay::TouchJoyStick)
        .field("Die", &GamePlay::Die)
        .field("Crocodile", &GamePlay::Crocodile)
        .field("Dianimationplayonce", &GamePlay::Dianimationplayonce)
        .field("playerBloodbar", &GamePlay::playerBloodbar)
        .field("LevelFailed", &GamePlay::LevelFailed)
        .field("LevelComplete", &GamePlay::LevelComplete)
        .field("EnemyesLabel", &GamePlay::EnemyesLabel)
        .field("TotalEnmyes", &GamePlay::TotalEnmyes)
        .field("ShowHintPanel", &GamePlay::ShowHintPanel)
        .field("HintLabel", &GamePlay::HintLabel);
    // These names are looked up as text: Prey, for one, reaches EnemyDeadDecrement through a
    // Binding, so the compiler will not notice a renamed entry.
    d.handler("CamerarotateFunction", &GamePlay::CamerarotateFunction)
        .handler("LevelCompleteSystem", &GamePlay::LevelCompleteSystem)
        .handler("EnemyDeadDecrement", &GamePlay::EnemyDeadDecrement)
        .handler("PauseButton", &GamePlay::PauseButton)
        .handler("ResumeButton", &GamePlay::ResumeButton)
        .handler("SoundOff", &GamePlay::SoundOff)
        .handler("SoundOn", &GamePlay::SoundOn)
        .handler("MainmenuButton", &GamePlay::MainmenuButton)
        .handler("RestartButton", &GamePlay::RestartButton)
        .handler("NextButton", &GamePlay::NextButton)
        .handler("NitrosButton", &GamePlay::NitrosButton);
    describeStoreButtons(d, "RateButton");
}

}  // namespace rb
