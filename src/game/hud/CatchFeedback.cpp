/*
 * Watches the level's counter in lateUpdate() and plays every effect from one clock, sinceCatch. A
 * drop in the counter sets the clock to 0 and asks for the vibration; otherwise the clock, once
 * started, grows by the frame time. Pulse, rising text and shake are each computed afresh from
 * that clock and their own duration, so they need no state of their own and a new catch restarts
 * them together.
 */
#include "hud/CatchFeedback.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/SameMath.h"
#include "hub/Engine.h"
#include "hud/LevelState.h"
#include "settings/PlayerSettings.h"
#include "ui/Ui.h"
#include "view/Camera.h"

namespace rb {
namespace {

constexpr float kTau = 6.2831853f;
constexpr Vec2 kPlusOneSize{160.0f, 64.0f};

// 0 to 1 and back over one pulse: quick up, slower down.
float pulseShape(float t) {
    // Outside the pulse the shape is 0, which returns the card and label to their resting look.
    if (t < 0.0f || t >= 1.0f) return 0.0f;
    // Peaks at a quarter of the pulse: t = 0.125 gives 0.5, t = 0.25 gives 1 and t = 0.625 is back
    // at 0.5.
    return t < 0.25f ? t / 0.25f : 1.0f - (t - 0.25f) / 0.75f;
}

}  // namespace

void CatchFeedback::start() {
    // The resting size and colour are the base for every frame's result; scaling the current
    // values instead would make the pulses pile up.
    counterFontSize_ = CounterLabel->fontSize;
    counterColour_ = CounterCard->colour;
    PlusOne->gameObject().setActive(false);
}

void CatchFeedback::lateUpdate() {
    Engine& e = engine();
    const GamePlay& level = levelController(e);
    const int counter = level.TotalEnmyes;
    // The level's target is set in the same first frame, in whatever order the components
    // start; the counter is first read once they all have.
    if (!primed_) {
        primed_ = true;
        lastCounter_ = counter;
    }
    // Only a drop counts as a catch. Going from 5 to 3 adds 2 to catchesSeen and shows one "+2"; a
    // rise just becomes the new value to compare with.
    if (counter < lastCounter_) {
        shownCaught_ = lastCounter_ - counter;
        catchesSeen += shownCaught_;
        sinceCatch = 0.0f;
        if (vibrationAllowed(e.settings())) e.input().requestVibration(vibrateMs);
    } else if (sinceCatch >= 0.0f) {
        sinceCatch += e.deltaTime();
    }
    lastCounter_ = counter;

    // The counter's card swells and glows gold.
    const float pulse = sinceCatch >= 0.0f ? pulseShape(sinceCatch / pulseSeconds) : 0.0f;
    // At the peak the text is 1.45 times its resting size.
    CounterLabel->fontSize = counterFontSize_ * (1.0f + 0.45f * pulse);
    Sprite& card = *CounterCard;
    // Each channel moves at most 80% of the way to gold, while alpha takes the larger of its
    // resting value and the pulse.
    card.colour = Colour{counterColour_.r + (1.0f - counterColour_.r) * 0.8f * pulse,
                         counterColour_.g + (0.84f - counterColour_.g) * 0.8f * pulse,
                         counterColour_.b + (0.29f - counterColour_.b) * 0.8f * pulse,
                         std::max(counterColour_.a, pulse)};

    // The "+1" rises from the crocodile and fades out.
    GameObject& plusObject = PlusOne->gameObject();
    const Camera* camera = mainCamera(scene());
    const bool rising = sinceCatch >= 0.0f && sinceCatch < riseSeconds && camera != nullptr;
    if (rising) {
        const UiScreen ui = uiScreen(e.input());
        const ScreenPoint at =
            projectToScreen(*camera, Crocodile->position() + Vec3(0.0f, 1.2f, 0.0f), ui.px);
        const float t = sinceCatch / riseSeconds;
        // A crocodile behind the camera has no usable pixel, so the text starts from the middle of
        // the screen.
        const Vec2 from = at.inFront ? at.pixel : ui.px * 0.5f;
        const Vec2 centre = from - Vec2(0.0f, (40.0f + 120.0f * t) * uiScale(ui));
        plusObject.setActive(true);
        placeAtPixel(plusObject, centre, kPlusOneSize, ui);
        PlusOne->text = "+" + std::to_string(shownCaught_);
        // Opaque for the first 60% of the rise, then fading evenly: t = 0.8 gives 1 - 0.2 / 0.4 =
        // 0.5.
        PlusOne->colour.a = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
    } else {
        plusObject.setActive(false);
    }

    // A short shake of the picture, dying away; none for a player who asked for a still one.
    if (Camera* eye = MainCamera->getComponent<Camera>()) {
        if (sinceCatch >= 0.0f && sinceCatch < shakeSeconds && !reduceShake(e.settings())) {
            // Halfway through the shake, at 0.175 of 0.35 seconds, fade is 0.5 and the swing 0.06.
            const float fade = 1.0f - sinceCatch / shakeSeconds;
            const float a = shakeMetres * fade;
            // Different rates and a phase shift keep the two axes from moving in step along one
            // line.
            eye->viewOffset = Vec3(a * same::sin(kTau * 23.0f * sinceCatch),
                                   a * same::sin(kTau * 17.0f * sinceCatch + 1.3f), 0.0f);
        } else {
            // Written whenever no shake is running, so the last offset does not stay on the
            // camera.
            eye->viewOffset = Vec3(0.0f);
        }
    }
}

void CatchFeedback::describe(Describe<CatchFeedback>& d) {
    d.field("Crocodile", &CatchFeedback::Crocodile)
        .field("MainCamera", &CatchFeedback::MainCamera)
        .field("CounterCard", &CatchFeedback::CounterCard)
        .field("CounterLabel", &CatchFeedback::CounterLabel)
        .field("PlusOne", &CatchFeedback::PlusOne)
        .field("pulseSeconds", &CatchFeedback::pulseSeconds)
        .field("riseSeconds", &CatchFeedback::riseSeconds)
        .field("shakeSeconds", &CatchFeedback::shakeSeconds)
        .field("shakeMetres", &CatchFeedback::shakeMetres)
        .field("vibrateMs", &CatchFeedback::vibrateMs)
        .field("catchesSeen", &CatchFeedback::catchesSeen)
        .field("sinceCatch", &CatchFeedback::sinceCatch);
}

}  // namespace rb
