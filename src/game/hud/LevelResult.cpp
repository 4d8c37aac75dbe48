#include "hud/LevelResult.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "frontend/MainMenu.h"
#include "hub/Engine.h"
#include "hud/LevelState.h"
#include "rules/LevelCatalogue.h"
#include "settings/BestRuns.h"

namespace rb {

namespace {

static_assert(kModeCount * kLastLevel == kProgressSlots, "a best run for every progress slot");

// The win goes into the records of the level's progress slot in the mode chosen in the menu,
// as the progress key does: only in a level scene, with a mode.
std::optional<WinRecord> recordLevelWin(Engine& engine, float seconds, float health) {
    const int scene = engine.sceneIndex();
    const int mode = MainMenu::selectcrocodiletexture;
    if (scene < kFirstLevel || scene > kLastLevel || mode < 0 || mode >= kModeCount) return {};
    return recordWin(engine.settings(), progressSlot(mode, scene), winTimeMs(seconds),
                     healthPercent(health));
}

}  // namespace

std::string levelResultText(float seconds, float health) {
    return "Time " + minutesAndSeconds(seconds) + "   Health left " +
           std::to_string(healthPercent(health)) + "%";
}

void LevelResult::start() {
    startedAt_ = engine().time();
    ResultLabel->text = "";
    NewBestLabel->text = "";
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
    if (const auto record = recordLevelWin(e, levelSeconds, healthLeft)) {
        newBestTime = record->fasterTime;
        newBestHealth = record->moreHealth;
        NewBestLabel->text = record->newBest() ? "New best" : "";
    }
}

}  // namespace rb
