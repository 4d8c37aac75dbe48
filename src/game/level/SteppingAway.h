// What the game does when the player steps away from it.
#pragma once

namespace rb {

class Engine;

// The player has stepped away (the window lost focus, the page was hidden): a level that is
// being played pauses through its own pause button's handler, so it looks and sounds exactly as
// if the button had been tapped. Nothing happens in the menu, while already paused, or once the
// level has been won or lost. Returns whether the level was paused. The hosts call it when they
// see the player go, and a replay where its run recorded it.
bool pauseLevelIfPlaying(Engine& engine);

}  // namespace rb
