#include "hud/LevelResult.h"

#include "hub/Engine.h"
#include "hud/LevelState.h"
#include "level/BestRuns.h"

namespace rb {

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
