// riverbite shot: renders the game without a screen and writes one frame to a PNG file.
//
//   riverbite shot --scene N [--frames K] [--script FILE] --out FILE.png [--size WxH] [--timing]
//
// It loads scene N, runs the scenario script (the runner's JSON lines, src/hosts/runner/Runner.h)
// if there is one, then K more frames (30 by default) at 60 frames per second, rendering each as
// the window would, and saves the last. The settings are kept in memory, so the player's own
// progress and consent are neither read nor changed. SDL's offscreen video driver gives an
// OpenGL ES context with no display at all (set SDL_VIDEODRIVER to use another). --timing prints
// how long after the command began the first frame was drawn, and where that time went.
#pragma once

namespace rb {

// Runs the command with its arguments after "shot"; returns the process's exit status.
int screenshotCommand(int argc, char** argv);

}  // namespace rb
