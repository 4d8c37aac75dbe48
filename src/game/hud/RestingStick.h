// Shows that the stick is resting. After a catch the crocodile eats and the game takes the
// stick away (both its axes off) for a while; during that wait the stick is drawn dimmed with a
// ring that fills as control comes back, so a player who pushes it sees why nothing moves. The
// first time a player ever sees it rest, a short label ("Eating…") stands over the stick for
// that whole wait; the settings store remembers that it has been seen. Sits on the joystick's
// object.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

// The settings key that remembers the label has been shown: 1 once it has.
inline constexpr const char* kEatingLabelSeenKey = "EatingLabelSeen";

class RestingStick : public Component {
public:
    // How long a catch keeps the stick from the player.
    float lockSeconds = 6.5f;
    // The label shown by the stick during the first rest a player sees; placed here.
    ObjectRef EatingLabel;

    // Whether the label stands by the stick now, for the runner.
    bool labelShown = false;

    void lateUpdate() override;

    static void describe(Describe<RestingStick>& d) {
        d.field("lockSeconds", &RestingStick::lockSeconds)
            .field("EatingLabel", &RestingStick::EatingLabel)
            .field("labelShown", &RestingStick::labelShown);
    }

private:
    void showLabel(bool show);

    double restingSince_ = -1.0;
    bool labelThisRest_ = false;
};

}  // namespace rb
