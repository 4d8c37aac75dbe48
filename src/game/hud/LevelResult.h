// The result shown on the level-complete panel: how long the level took, in game time from its
// first frame to the catch that met the target, and the health the crocodile had left then.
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
    double startedAt_ = 0.0;
};

// "Time 1:05   Health left 63%": whole seconds, health as a share of a full bar.
std::string levelResultText(float seconds, float health);

}  // namespace rb
