#include "hud/LevelResult.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "hub/Engine.h"
#include "hud/LevelState.h"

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
}

}  // namespace rb
