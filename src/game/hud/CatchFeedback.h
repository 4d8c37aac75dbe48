// Makes a catch felt. Whenever the catch counter drops, the counter's card pulses, a "+1"
// (or "+2" for two at once) rises from the crocodile and fades, the picture shakes briefly and
// the device is asked for a short buzz where it has one (a phone, a gamepad). The bite itself
// is heard from the crocodile's attack, which every catch starts. The player's settings can
// turn the buzz off and keep the picture still ("VibrationOff", "ReduceShake").
//
// It only watches the counter, so it changes nothing in how a catch is counted or timed.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rb {

class CatchFeedback : public Component {
public:
    ObjectRef Crocodile;
    ObjectRef MainCamera;
    ComponentRef<Sprite> CounterCard;
    ComponentRef<Label> CounterLabel;
    ComponentRef<Label> PlusOne;  // on an object placed here over the crocodile

    float pulseSeconds = 0.5f;
    float riseSeconds = 1.0f;
    float shakeSeconds = 0.35f;
    float shakeMetres = 0.12f;
    int vibrateMs = 120;

    // What is going on, for the runner.
    int catchesSeen = 0;
    float sinceCatch = -1.0f;  // game seconds since the last catch, below 0 before the first

    void start() override;
    void lateUpdate() override;

    static void describe(Describe<CatchFeedback>& d);

private:
    bool primed_ = false;
    int lastCounter_ = 0;
    int shownCaught_ = 0;
    float counterFontSize_ = 0.0f;
    Colour counterColour_;
};

}  // namespace rb
