#include "hud/RestingStick.h"

#include <algorithm>

#include "hub/Engine.h"
#include "hud/LevelState.h"
#include "ui/Joystick.h"
#include "ui/Ui.h"

namespace rb {
namespace {

// The label's size in reference pixels, and the gap between it and the stick's reach.
constexpr Vec2 kLabelSize{220.0f, 56.0f};
constexpr float kLabelGap = 12.0f;

}  // namespace

void RestingStick::showLabel(bool show) {
    labelShown = show;
    if (GameObject* label = EatingLabel.get()) label->setActive(show);
}

// Runs after the frame's delayed steps, so it sees the axes as the frame leaves them: taken by
// the catch reaction, or given back by the wait that ends the lock-out.
void RestingStick::lateUpdate() {
    Engine& e = engine();
    Joystick& stick = needComponent<Joystick>(gameObject(), "Joystick");
    const bool taken = !stick.vertical.enabled && !stick.horizontal.enabled;
    const GamePlay& level = levelController(e);
    // At the end of a level the stick is taken for good, and hidden: that is no rest. A pause
    // stops game time, so the wait simply stands still with it.
    if (!taken || level.LevelFailed || level.LevelComplete) {
        restingSince_ = -1.0;
        stick.restProgress = -1.0f;
        labelThisRest_ = false;
        showLabel(false);
        return;
    }
    if (restingSince_ < 0.0) {
        restingSince_ = e.time();
        // A player who has seen it once knows the dimmed stick from then on.
        labelThisRest_ =
            EatingLabel.get() != nullptr && e.settings().getInt(kEatingLabelSeenKey, 0) == 0;
        if (labelThisRest_) e.settings().setInt(kEatingLabelSeenKey, 1);
    }
    const double waited = e.time() - restingSince_;
    stick.restProgress = std::clamp(static_cast<float>(waited / lockSeconds), 0.0f, 1.0f);

    showLabel(labelThisRest_);
    if (labelThisRest_) {
        // Just above where a thumb on the stick can reach, centred over it.
        const UiScreen ui = uiScreen(e.input());
        const JoystickCircle circle = joystickCircle(stick, ui);
        const float scale = uiScale(ui);
        const float above =
            circle.radius * kJoystickGrabFactor + (kLabelGap + kLabelSize.y * 0.5f) * scale;
        const float halfWidth = kLabelSize.x * 0.5f * scale;
        const ScreenRect safe = safeArea(ui);
        const Vec2 centre(
            std::clamp(circle.centre.x, safe.min.x + halfWidth, safe.max.x - halfWidth),
            circle.centre.y - above);
        placeAtPixel(*EatingLabel, centre, kLabelSize, ui);
    }
}

}  // namespace rb
