// The game in a desktop window: an SDL2 window with an OpenGL ES 3.0 context, the sound
// device, and the loop that feeds the player's mouse, fingers and keys to the game, runs its
// frame with the real frame time, draws it and shows it.
#pragma once

#include <string>

namespace rb {

struct DesktopOptions {
    int scene = 0;                // where to start; 0 is the menu, as the game itself starts
    double quitAfterSeconds = 0;  // 0 plays until the window is closed (tools: a smoke run)
    // A run file (or a run's JSON) to play back first: `riverbite replay FILE`. Its last frame
    // stays up until a tap or a key, and then the menu is there.
    std::string replayFile;
    int widthPx = 1280;
    int heightPx = 720;
};

// Plays until the window is closed. Returns the process's exit code: 0 after a normal close,
// kNoDisplayExitCode when the machine has no display to open a window on (after saying so in
// one line), 1 for any other failure.
int runDesktop(const DesktopOptions& options);

constexpr int kNoDisplayExitCode = 3;

}  // namespace rb
