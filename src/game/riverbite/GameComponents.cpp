/*
 * Fills a registry with the component types of the engine, the levels, the interface, the front
 * end and the settings, each under a text name. Most are added here directly, while the prey and
 * the test scenes' components are added by functions of their own. Game calls this in its
 * constructor before it makes the engine and the run keeper, which both receive the registry.
 */
#include "riverbite/GameComponents.h"

#include "ai/PreyAgent.h"
#include "anim/Animation.h"
#include "anim/Animator.h"
#include "audio/AudioSource.h"
#include "cameras/CameraRotateArroundCrocodile.h"
#include "cameras/WaterScroller.h"
#include "crocodile/CrocoDetect.h"
#include "crocodile/Crocodile.h"
#include "crocodile/ShowPlayerRagdoll.h"
#include "frontend/CONSENTCALL.h"
#include "frontend/LevelRecords.h"
#include "frontend/MainMenu.h"
#include "frontend/QuitControls.h"
#include "frontend/RotateCameraMainMenu.h"
#include "frontend/UnlockHint.h"
#include "frontend/gdprdialog.h"
#include "graphics/MeshRenderer.h"
#include "hud/CatchFeedback.h"
#include "hud/HealthWarning.h"
#include "hud/HintBanner.h"
#include "hud/LevelResult.h"
#include "hud/PreyPointer.h"
#include "hud/ReplayButton.h"
#include "hud/RestingStick.h"
#include "hud/SteeringSetting.h"
#include "level/EndOfGame.h"
#include "level/GamePlay.h"
#include "level/SoundButtons.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/Terrain.h"
#include "prey/BoatControl.h"
#include "prey/Prey.h"
#include "prey/randomelychangeposition.h"
#include "scene/ComponentRegistry.h"
#include "settings/HandedLayout.h"
#include "settings/SettingSwitch.h"
#include "testbed/TestbedComponents.h"
#include "ui/Button.h"
#include "ui/DragArea.h"
#include "ui/Joystick.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/PanelToggle.h"
#include "ui/Sprite.h"
#include "ui/UiRect.h"
#include "view/Camera.h"
#include "view/SmoothFollow.h"

namespace rb {

// The type is a template argument and the name a separate literal, so the compiler does not check
// that they agree: after renaming a class, the old text still compiles. A new component needs its
// header included above and a line here.
void registerComponents(ComponentRegistry& registry) {
    // Engine components.
    registry.add<Animation>("Animation");
    registry.add<Animator>("Animator");
    registry.add<AudioSource>("AudioSource");
    registry.add<Camera>("Camera");
    registry.add<CharacterController>("CharacterController");
    registry.add<Collider>("Collider");
    registry.add<DragArea>("DragArea");
    registry.add<Joystick>("Joystick");
    registry.add<Label>("Label");
    registry.add<MeshRenderer>("MeshRenderer");
    registry.add<Panel>("Panel");
    registry.add<PanelToggle>("PanelToggle");
    registry.add<PreyAgent>("PreyAgent");
    registry.add<RigidBody>("RigidBody");
    registry.add<SmoothFollow>("SmoothFollow");
    registry.add<Sprite>("Sprite");
    registry.add<Terrain>("Terrain");
    registry.add<UiRect>("UiRect");
    registry.add<Button>("Button");

    // Level play.
    registry.add<GamePlay>("GamePlay");
    registry.add<SoundButtons>("SoundButtons");
    registry.add<EndOfGame>("EndOfGame");

    // The in-play interface.
    registry.add<PreyPointer>("PreyPointer");
    registry.add<CatchFeedback>("CatchFeedback");
    registry.add<RestingStick>("RestingStick");
    registry.add<SteeringSetting>("SteeringSetting");
    registry.add<HealthWarning>("HealthWarning");
    registry.add<HintBanner>("HintBanner");
    // levelResult() looks for this component on the object named "LaveledSuccessResult" to tell
    // whether a recorded run was won.
    registry.add<LevelResult>("LevelResult");
    registry.add<ReplayButton>("ReplayButton");

    // The crocodile.
    registry.add<Crocodile>("Crocodile");
    registry.add<CrocoDetect>("CrocoDetect");
    registry.add<ShowPlayerRagdoll>("ShowPlayerRagdoll");

    // Prey and boats. A running human's crying follows the level controller's flag.
    registerPrey(registry, GamePlay::CrySound);
    registry.add<BoatControl>("BoatControl");
    // The literal repeats the class's spelling exactly, as do the other oddly spelt names in this
    // list; correcting one here would change the name the type is registered under.
    registry.add<randomelychangeposition>("randomelychangeposition");

    // The levels' cameras and scenery.
    registry.add<CameraRotateArroundCrocodile>("CameraRotateArroundCrocodile");
    registry.add<WaterScroller>("WaterScroller");

    // What only the test scenes place.
    registerTestbedComponents(registry);

    // Front end.
    registry.add<MainMenu>("MainMenu");
    registry.add<CONSENTCALL>("CONSENTCALL");
    registry.add<gdprdialog>("gdprdialog");
    registry.add<RotateCameraMainMenu>("RotateCameraMainMenu");
    registry.add<QuitControls>("QuitControls");
    registry.add<LevelRecords>("LevelRecords");
    registry.add<UnlockHint>("UnlockHint");

    // The player's settings.
    registry.add<SettingSwitch>("SettingSwitch");
    registry.add<HandedLayout>("HandedLayout");
}

}  // namespace rb
