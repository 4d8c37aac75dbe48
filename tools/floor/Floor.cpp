// The floor: the least a frame can cost on this machine. It opens the game's own window the
// way the game does (desktop/DesktopWindow.h), then every frame only clears the screen to the
// sky's colour and presents it, until the window is closed or the seconds given are up:
//
//   riverbite_floor [--seconds T]
//
// Measured beside the game with the same frame meter (tools/frame_cost.py), it says how much
// of a frame is the window, the driver and presenting, and how much is the game's drawing.
#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "desktop/DesktopWindow.h"

int main(int argc, char** argv) {
    double quitAfterSeconds = 0.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            quitAfterSeconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: riverbite_floor [--seconds T]\n");
            return 2;
        }
    }
    rb::DesktopWindow window;
    std::string why;
    if (!window.open(rb::WindowSetup{}, why)) {
        std::fprintf(stderr, "riverbite_floor: cannot open a window: %s\n", why.c_str());
        return 1;
    }
    const Uint64 started = SDL_GetPerformanceCounter();
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    for (;;) {
        SDL_Event event;
        bool quit = false;
        while (SDL_PollEvent(&event) != 0) quit = quit || event.type == SDL_QUIT;
        if (quit) break;
        if (quitAfterSeconds > 0.0 &&
            static_cast<double>(SDL_GetPerformanceCounter() - started) / ticksPerSecond >=
                quitAfterSeconds)
            break;
        int widthPx = 0;
        int heightPx = 0;
        window.drawableSize(widthPx, heightPx);
        glViewport(0, 0, widthPx, heightPx);
        glClearColor(0.73f, 0.84f, 0.93f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.swap();
    }
    return 0;
}
