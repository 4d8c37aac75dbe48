// The game in a phone's browser (the riverbite_web target, built with em++). WebHost.cpp is
// the program: it mounts the player's saved settings from the browser's storage, makes a
// WebGL2 context on the page's canvas, feeds touches, the mouse and keys to the game, runs a
// frame on every animation frame of the page (at rest, paused or on an outcome, a few a second,
// drawn only when the picture changed: pacing/Resting.h), and writes the settings back to the
// browser's storage after every frame that changed them.
//
// The page (web/index.html) and tests reach the running game through exported calls:
//   riverbite_command(json)  one scenario-runner command (src/hosts/runner/Runner.h), its
//                            answer as JSON
//   riverbite_frames()       frames run so far (0 until the game has started)
//   riverbite_drawn_frames() frames drawn so far
//   riverbite_persisted()    times the settings have been written back to the browser
// index.html wraps them as Module.riverbite(command), Module.riverbiteState() and so on.
#pragma once

extern "C" {
const char* riverbite_command(const char* json);
double riverbite_frames();
double riverbite_drawn_frames();
int riverbite_persisted();
}
