/*
 * Each frame turns the player's health into two flags, one driving the bar's colour and one the
 * heartbeat object. start() must come first, because it saves the colour update() works from. Both
 * flags need the level in play, so a pause also puts that colour back.
 */
#include "hud/HealthWarning.h"

#include <cmath>

#include "audio/AudioSource.h"
#include "base/SameMath.h"
#include "hub/Engine.h"
#include "hud/LevelState.h"

namespace rb {

void HealthWarning::start() {
    barColour_ = Bar->colour;
    Heartbeat->setActive(false);
}

void HealthWarning::update() {
    Engine& e = engine();
    const GamePlay& level = levelController(e);
    const float health = GamePlay::palyerhealth;
    const bool playing = levelInPlay(e, level);
    // Both tests are strict: by default, health 3.0 gives neither warning, 2.5 only the pulse, 1.5
    // both.
    pulsing = playing && health < pulseBelow;
    heartbeat = playing && health < heartbeatBelow;

    // The pulse brightens the bar towards white and back.
    Sprite& bar = *Bar;
    if (pulsing) {
        const float wave =
            0.5f + 0.5f * same::sin(6.2831853f * pulsesPerSecond * static_cast<float>(e.time()));
        // At the wave's peak of 1, a channel resting at 0.2 reaches 0.2 + 0.8 * 0.55 = 0.64.
        const float lift = 0.55f * wave;
        bar.colour = Colour{barColour_.r + (1.0f - barColour_.r) * lift,
                            barColour_.g + (1.0f - barColour_.g) * lift,
                            barColour_.b + (1.0f - barColour_.b) * lift, barColour_.a};
    } else {
        bar.colour = barColour_;
    }

    GameObject& beat = *Heartbeat;
    beat.setActive(heartbeat);
    if (heartbeat) {
        GameObject& interfaceCamera = e.needObject(scene().setting("interfaceCamera"));
        // Read again each frame, so switching the sound mid-heartbeat takes effect.
        const bool muted = needComponent<AudioSource>(interfaceCamera, "AudioSource").mute;
        needComponent<AudioSource>(beat, "AudioSource").mute = muted;
    }
}

void HealthWarning::describe(Describe<HealthWarning>& d) {
    d.field("Bar", &HealthWarning::Bar)
        .field("Heartbeat", &HealthWarning::Heartbeat)
        .field("pulseBelow", &HealthWarning::pulseBelow)
        .field("heartbeatBelow", &HealthWarning::heartbeatBelow)
        .field("pulsesPerSecond", &HealthWarning::pulsesPerSecond)
        .field("pulsing", &HealthWarning::pulsing)
        .field("heartbeat", &HealthWarning::heartbeat);
}

}  // namespace rb
