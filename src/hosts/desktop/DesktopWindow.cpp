#include "desktop/DesktopWindow.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

namespace rb {
namespace {

// Standard error is closed for as long as this lives: the libraries SDL tries while it looks
// for a display print their own complaints, and the game says what matters in one line.
class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

// Whether SDL found a real screen: with no display it falls back to drawing nowhere, which is
// only wanted when asked for by name.
bool onRealDisplay() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) return false;
    const std::string name = driver;
    return (name != "offscreen" && name != "dummy") || isSet("SDL_VIDEODRIVER");
}

}  // namespace

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

DesktopWindow::~DesktopWindow() {
    if (context_ != nullptr) SDL_GL_DeleteContext(context_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool DesktopWindow::open(const WindowSetup& setup, std::string& why) {
    // GLES through EGL on X11 as on Wayland, so the GL library we link is the one in use.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    int started = 0;
    {
        QuietStderr quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    if (started != 0) {
        why = SDL_GetError();
        return false;
    }
    if (!onRealDisplay()) {
        why = "no display";
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window_ = SDL_CreateWindow("Riverbite", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               setup.widthPx, setup.heightPx,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        why = SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        why = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Vsync where the driver offers it; adaptive first, so a late frame tears instead of
    // waiting a whole refresh.
    if (!setup.vsync) {
        SDL_GL_SetSwapInterval(0);
    } else if (SDL_GL_SetSwapInterval(-1) != 0) {
        SDL_GL_SetSwapInterval(1);
    }
    return true;
}

void DesktopWindow::drawableSize(int& widthPx, int& heightPx) const {
    SDL_GL_GetDrawableSize(window_, &widthPx, &heightPx);
}

float DesktopWindow::pixelsPerPointX() const {
    int points = 1;
    int pixels = 1;
    int ignored = 0;
    SDL_GetWindowSize(window_, &points, &ignored);
    SDL_GL_GetDrawableSize(window_, &pixels, &ignored);
    return static_cast<float>(pixels) / static_cast<float>(points > 0 ? points : 1);
}

float DesktopWindow::pixelsPerPointY() const {
    int points = 1;
    int pixels = 1;
    int ignored = 0;
    SDL_GetWindowSize(window_, &ignored, &points);
    SDL_GL_GetDrawableSize(window_, &ignored, &pixels);
    return static_cast<float>(pixels) / static_cast<float>(points > 0 ? points : 1);
}

void DesktopWindow::swap() { SDL_GL_SwapWindow(window_); }

bool DesktopWindow::hidden() const {
    return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

}  // namespace rb
