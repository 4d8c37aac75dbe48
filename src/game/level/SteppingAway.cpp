/*
 * Walks from the engine to the scene to its level controller, giving up with false at the first
 * check that fails, and only then presses pause.
 */
#include "level/SteppingAway.h"

#include "hub/Engine.h"
#include "level/GamePlay.h"
#include "rules/LevelCatalogue.h"

namespace rb {

bool pauseLevelIfPlaying(Engine& engine) {
    if (!engine.hasLoadedScene()) return false;
    Scene& scene = engine.scene();
    const bool inLevel = scene.index() >= kFirstLevel && scene.index() <= kLastLevel;
    // A paused level and one whose outcome is showing both have a time scale of 0, so they stop
    // here.
    if (!inLevel || engine.timeScale() != 1.0f) return false;
    const auto name = scene.settings().find("interfaceCamera");
    if (name == scene.settings().end()) return false;
    GameObject* interfaceCamera = scene.find(name->second);
    GamePlay* level =
        interfaceCamera != nullptr ? interfaceCamera->getComponent<GamePlay>() : nullptr;
    if (level == nullptr || level->LevelFailed || level->LevelComplete) return false;
    scene.guarded(*level, "PauseButton", [level] { level->PauseButton(); });
    return true;
}

}  // namespace rb
