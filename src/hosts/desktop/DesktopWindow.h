// The desktop's window: an SDL2 window with an OpenGL ES 3.0 context, made current. The game's
// window and the floor program (tools/floor) open it the same way, so that what the floor
// measures is what the game pays before it draws anything.
#pragma once

#include <SDL.h>

#include <string>

namespace rb {

struct WindowSetup {
    int widthPx = 1280;
    int heightPx = 720;
    bool vsync = true;  // off only to measure how much a frame costs
};

class DesktopWindow {
public:
    DesktopWindow() = default;
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // False (with SDL's reason in `why`) when no window with a GLES 3 context can be had.
    bool open(const WindowSetup& setup, std::string& why);

    void drawableSize(int& widthPx, int& heightPx) const;

    // Window points to drawable pixels.
    float pixelsPerPointX() const;
    float pixelsPerPointY() const;

    void swap();

    // The window is minimised or hidden: nothing drawn in it can be seen.
    bool hidden() const;

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Whether the environment variable is set to something.
bool isSet(const char* variable);

}  // namespace rb
