#include "hud/LevelResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Engine.h"
#include "frontend/MainMenu.h"
#include "hud/LevelState.h"
#include "level/LevelCatalogue.h"

namespace rb {

std::string levelResultText(float seconds, float health) {
    const int whole = static_cast<int>(std::lround(std::max(seconds, 0.0f)));
    const int percent = static_cast<int>(std::lround(std::clamp(health / 10.0f, 0.0f, 1.0f) * 100));
    char text[64];
    std::snprintf(text, sizeof text, "Time %d:%02d   Health left %d%%", whole / 60, whole % 60,
                  percent);
    return text;
}

void LevelResult::start() {
    startedAt_ = engine().time();
    ResultLabel->text = "";
}

// The level controller decides the win in its own update; this one may run before or after it
// in the same frame, so the moment is read from the flag once it is seen.
void LevelResult::update() {
    if (levelSeconds >= 0.0f) return;
    Engine& e = engine();
    if (!levelController(e).LevelComplete) return;
    levelSeconds = static_cast<float>(e.time() - startedAt_);
    healthLeft = GamePlay::palyerhealth;
    ResultLabel->text = levelResultText(levelSeconds, healthLeft);
    keepBest(e);
}

// The win's time and health go into the player's best results for the mode and level.
void LevelResult::keepBest(Engine& e) const {
    const int mode = MainMenu::selectcrocodiletexture;
    if (mode < 0 || mode >= kModeCount || !levelRow(e.sceneIndex())) return;
    const int slot = progressSlot(mode, e.sceneIndex());
    const int ms = static_cast<int>(std::lround(static_cast<double>(levelSeconds) * 1000.0));
    const int percent =
        std::clamp(static_cast<int>(std::lround(healthLeft / 10.0f * 100.0f)), 1, 100);
    SettingsStore& settings = e.settings();
    const int bestMs = settings.getInt(bestTimeKey(slot), 0);
    if (bestMs <= 0 || ms < bestMs) settings.setInt(bestTimeKey(slot), ms);
    if (percent > settings.getInt(bestHealthKey(slot), 0))
        settings.setInt(bestHealthKey(slot), percent);
}

}  // namespace rb
