// What the window and the browser page do the same way around the game's frames.
#pragma once

#include "level/SteppingAway.h"  // pauseLevelIfPlaying, the rule for a player stepping away

namespace rb {

// The longest frame the game is told about. A stall (a window being dragged, a tab coming back
// from the background) must not make the crocodile starve or leap in one step.
constexpr float kMaxFrameSeconds = 0.1f;

// The real time since the previous frame as the game should see it: never negative, at most
// kMaxFrameSeconds.
float clampFrameSeconds(double realSeconds);

// The frames' steps as the window and the page tell them to the game: clamped as above, and in
// whole tenths of a millisecond, with what the rounding leaves carried into the next frame so
// the game's clock keeps up with the real one. A recorded run keeps such a step in a few bits
// (replay/RunFrames.h); no player can feel a tenth of a millisecond.
class FrameClock {
public:
    float step(double realSeconds);

private:
    double carried_ = 0.0;
};

}  // namespace rb
