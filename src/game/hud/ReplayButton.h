// The win panel's Watch replay button. Tapping it asks for the level's run to be played back;
// the game (riverbite/Game.cpp) sees the request after the frame, starts the replay in a world
// of its own and clears it. The button is tagged kWatchReplayTag so the game finds it.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

inline constexpr const char* kWatchReplayTag = "WatchReplay";

class ReplayButton : public Component {
public:
    // Not a registered field: the game clears it between frames, outside any run's rules, so
    // it must stay out of the state hash.
    bool pressed = false;

    void WatchReplay() { pressed = true; }

    static void describe(Describe<ReplayButton>& d) {
        d.handler("WatchReplay", &ReplayButton::WatchReplay);
    }
};

}  // namespace rb
