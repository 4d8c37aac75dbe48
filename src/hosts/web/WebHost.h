// The game in a phone's browser (the riverbite_web target, built with em++). WebHost.cpp is
// the program: it mounts the player's saved settings from the browser's storage, makes a
// WebGL2 context on the page's canvas, feeds touches, the mouse and keys to the game, runs a
// frame on every animation frame of the page (at rest, paused or on an outcome, a few a second,
// drawn only when the picture changed: pacing/Resting.h), and writes the settings back to the
// browser's storage after every frame that changed them.
//
// The page (web/index.html) and tests reach the running game through exported calls:
//   riverbite_command(line, length)  one line of the scenario runner (src/hosts/runner/Runner.h),
//                                    `length` bytes of UTF-8; its answer as JSON
//   riverbite_frames()               frames run so far (0 until the game has started)
//   riverbite_drawn_frames()         frames drawn so far (at rest, fewer than run)
//   riverbite_persisted()            times the settings have been written back to the browser
// index.html wraps them as Module.riverbite(command), Module.riverbiteLine(text),
// Module.riverbiteState() and so on. web/savedData.js, which writes the settings back, calls
// riverbite_settings_merge, riverbite_settings_stored, riverbite_storage_failed and
// riverbite_storage_reopened.
#pragma once

extern "C" {
const char* riverbite_command(const char* line, int length);
double riverbite_frames();
double riverbite_drawn_frames();
int riverbite_persisted();
}
