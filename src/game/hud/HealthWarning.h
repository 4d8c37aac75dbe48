// Warns of hunger. Below `pulseBelow` health the health bar pulses; below `heartbeatBelow` a
// heartbeat is heard, from the audio source on `Heartbeat`'s object. The heartbeat follows the
// level's sound switch (the interface camera's audio source: muted there, muted here) and stops
// while the game is paused and once the level has ended.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"
#include "ui/Sprite.h"

namespace rb {

class HealthWarning : public Component {
public:
    ComponentRef<Sprite> Bar;
    ObjectRef Heartbeat;
    float pulseBelow = 3.0f;
    float heartbeatBelow = 2.0f;
    float pulsesPerSecond = 1.6f;

    // What is going on, for the runner.
    bool pulsing = false;
    bool heartbeat = false;

    void start() override;
    void update() override;

    static void describe(Describe<HealthWarning>& d);

private:
    Colour barColour_;
};

}  // namespace rb
