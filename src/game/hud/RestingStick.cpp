#include "hud/RestingStick.h"

#include <algorithm>

#include "hub/Engine.h"
#include "hud/LevelState.h"
#include "ui/Joystick.h"

namespace rb {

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
        return;
    }
    if (restingSince_ < 0.0) restingSince_ = e.time();
    const double waited = e.time() - restingSince_;
    stick.restProgress = std::clamp(static_cast<float>(waited / lockSeconds), 0.0f, 1.0f);
}

}  // namespace rb
