// The result shown on the level-complete panel: how long the level took, in game time from its
// first frame to the catch that met the target, and the health the crocodile had left then. The
// win also goes into the player's best time and best health for the mode and level
// (level/LevelCatalogue.h: bestTimeKey, bestHealthKey).
#pragma once

#include <string>

#include "core/Component.h"
#include "core/Fields.h"
#include "core/References.h"
#include "ui/Label.h"

namespace rb {

class LevelResult : public Component {
public:
    ComponentRef<Label> ResultLabel;

    // The result, for the runner; -1 until the level is won.
    float levelSeconds = -1.0f;
    float healthLeft = -1.0f;

    void start() override;
    void update() override;

    static void describe(Describe<LevelResult>& d) {
        d.field("ResultLabel", &LevelResult::ResultLabel)
            .field("levelSeconds", &LevelResult::levelSeconds)
            .field("healthLeft", &LevelResult::healthLeft);
    }

private:
    void keepBest(Engine& engine) const;

    double startedAt_ = 0.0;
};

// "Time 1:05   Health left 63%": whole seconds, health as a share of a full bar.
std::string levelResultText(float seconds, float health);

}  // namespace rb
