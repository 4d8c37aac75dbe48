#include "input/HostRules.h"

#include <algorithm>

#include "hub/Engine.h"
#include "level/GamePlay.h"
#include "rules/LevelCatalogue.h"

namespace rb {

float clampFrameSeconds(double realSeconds) {
    return static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(kMaxFrameSeconds)));
}

bool pauseLevelIfPlaying(Engine& engine) {
    if (!engine.hasLoadedScene()) return false;
    Scene& scene = engine.scene();
    const bool inLevel = scene.index() >= kFirstLevel && scene.index() <= kLastLevel;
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
