// What the window and the browser page do the same way around the game's frames.
#pragma once

namespace rb {

class Engine;

// The longest frame the game is told about. A stall (a window being dragged, a tab coming back
// from the background) must not make the crocodile starve or leap in one step.
constexpr float kMaxFrameSeconds = 0.1f;

// The real time since the previous frame as the game should see it: never negative, at most
// kMaxFrameSeconds.
float clampFrameSeconds(double realSeconds);

// The player has stepped away (the window lost focus, the page was hidden):
// a level that is being played pauses through its own pause button's handler, so it looks and
// sounds exactly as if the button had been tapped. Nothing happens in the menu, while already
// paused, or once the level has been won or lost. Returns whether the level was paused.
bool pauseLevelIfPlaying(Engine& engine);

}  // namespace rb
