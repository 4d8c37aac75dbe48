// The result shown on the level-complete panel: how long the level took, in game time from its
// first frame to the catch that met the target, and the health the crocodile had left then.
// The win goes into the player's best runs of that mode and level (settings/BestRuns.h), and the
// panel says "New best" when it betters the fastest time or the most health left (a first win
// does both).
#pragma once

#include <string>

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"
#include "ui/Label.h"

namespace rb {

class LevelResult : public Component {
public:
    ComponentRef<Label> ResultLabel;
    ComponentRef<Label> NewBestLabel;

    // The result, for the runner; -1 until the level is won.
    float levelSeconds = -1.0f;
    float healthLeft = -1.0f;
    // Whether the win set a new best time or a new best health.
    bool newBestTime = false;
    bool newBestHealth = false;

    void start() override;
    void update() override;

    static void describe(Describe<LevelResult>& d) {
        d.field("ResultLabel", &LevelResult::ResultLabel)
            .field("NewBestLabel", &LevelResult::NewBestLabel)
            .field("levelSeconds", &LevelResult::levelSeconds)
            .field("healthLeft", &LevelResult::healthLeft)
            .field("newBestTime", &LevelResult::newBestTime)
            .field("newBestHealth", &LevelResult::newBestHealth);
    }

private:
    double startedAt_ = 0.0;
};

// "Time 1:05   Health left 63%": whole seconds, health as a share of a full bar.
std::string levelResultText(float seconds, float health);

}  // namespace rb
