// The desktop window. The mouse is touch 0 (held left button = finger down), each finger of a
// touch screen is a touch of its own, and the keys the game knows are passed on by name. All
// positions are in drawable pixels, which on a high-density screen are more than the window's
// points. Losing focus pauses a level being played, as a phone pauses a game that goes to the
// background; Escape and P are keys like the others, which the interface binds to Pause and
// Resume.
#include "desktop/DesktopHost.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "audio/SoundSystem.h"
#include "audio/openal/OpenAlDevice.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "input/HostRules.h"
#include "render/Renderer.h"
#include "riverbite/Game.h"

namespace rb {
namespace {

constexpr int kMouseTouch = 0;

struct KeyName {
    SDL_Keycode key;
    const char* name;
};

// The keys the game reads, by the names it reads them by.
constexpr std::array<KeyName, 14> kKeys = {
    KeyName{SDLK_UP, "Up"},
    KeyName{SDLK_DOWN, "Down"},
    KeyName{SDLK_LEFT, "Left"},
    KeyName{SDLK_RIGHT, "Right"},
    KeyName{SDLK_w, "W"},
    KeyName{SDLK_a, "A"},
    KeyName{SDLK_s, "S"},
    KeyName{SDLK_d, "D"},
    KeyName{SDLK_SPACE, "Space"},
    KeyName{SDLK_LSHIFT, "LeftShift"},
    KeyName{SDLK_ESCAPE, "Escape"},
    KeyName{SDLK_RETURN, "Enter"},
    KeyName{SDLK_KP_ENTER, "Enter"},
    KeyName{SDLK_p, "P"},
};

const char* keyName(SDL_Keycode key) {
    for (const KeyName& entry : kKeys) {
        if (entry.key == key) return entry.name;
    }
    return nullptr;
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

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

int sayNoDisplay() {
    std::fprintf(stderr,
                 "riverbite: no display to open a window on; to see the game without one, take "
                 "a screenshot: riverbite shot --scene 0 --out menu.png\n");
    return kNoDisplayExitCode;
}

// The window, its GL context and what the player is doing in it.
class Window {
public:
    ~Window() {
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // False (with SDL's reason in `why`) when no window with a GLES 3 context can be had.
    bool open(const DesktopOptions& options, std::string& why) {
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
        window_ = SDL_CreateWindow(
            "Riverbite", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.widthPx,
            options.heightPx, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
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
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        return true;
    }

    void drawableSize(int& widthPx, int& heightPx) const {
        SDL_GL_GetDrawableSize(window_, &widthPx, &heightPx);
    }

    // Window points to drawable pixels.
    Vec2 pixelsPerPoint() const {
        int points[2] = {1, 1};
        int pixels[2] = {1, 1};
        SDL_GetWindowSize(window_, &points[0], &points[1]);
        drawableSize(pixels[0], pixels[1]);
        return {static_cast<float>(pixels[0]) / static_cast<float>(points[0] > 0 ? points[0] : 1),
                static_cast<float>(pixels[1]) / static_cast<float>(points[1] > 0 ? points[1] : 1)};
    }

    void swap() { SDL_GL_SwapWindow(window_); }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

// Turns the window's events into the game's input, and notices the player leaving.
class EventPump {
public:
    EventPump(Window& window, Engine& engine) : window_(window), engine_(engine) {}

    // Handles every waiting event. False once the window has been closed.
    bool pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (!handle(event)) return false;
        }
        return true;
    }

private:
    bool handle(const SDL_Event& event) {
        Input& input = engine_.input();
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    leave();
                }
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) {
                    mouseHeld_ = true;
                    touch(kMouseTouch, TouchPhase::Down, points(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT && mouseHeld_) {
                    mouseHeld_ = false;
                    touch(kMouseTouch, TouchPhase::Up, points(event.button.x, event.button.y));
                }
                break;
            case SDL_MOUSEMOTION: {
                const Vec2 scale = window_.pixelsPerPoint();
                input.addPointerMotion({event.motion.xrel * scale.x, event.motion.yrel * scale.y});
                if (mouseHeld_)
                    touch(kMouseTouch, TouchPhase::Move, points(event.motion.x, event.motion.y));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(event.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (const char* name = keyName(event.key.keysym.sym)) {
                    input.setKey(name, event.type == SDL_KEYDOWN);
                }
                break;
            default:
                break;
        }
        return true;
    }

    Vec2 points(int x, int y) const {
        const Vec2 scale = window_.pixelsPerPoint();
        return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
    }

    void touch(int id, TouchPhase phase, Vec2 pixels) {
        engine_.input().pushTouch(TouchEvent{.id = id, .phase = phase, .position = pixels});
    }

    // Fingers get small touch ids of their own from 1 up, reused once lifted.
    void finger(const SDL_TouchFingerEvent& event) {
        int widthPx = 0;
        int heightPx = 0;
        window_.drawableSize(widthPx, heightPx);
        const Vec2 pixels{event.x * static_cast<float>(widthPx),
                          event.y * static_cast<float>(heightPx)};
        const auto key = std::make_pair(event.touchId, event.fingerId);
        auto known = fingers_.find(key);
        if (event.type == SDL_FINGERDOWN) {
            if (known != fingers_.end()) return;
            int id = kMouseTouch + 1;
            while (isFingerId(id)) ++id;
            fingers_[key] = id;
            touch(id, TouchPhase::Down, pixels);
            return;
        }
        if (known == fingers_.end()) return;
        if (event.type == SDL_FINGERMOTION) {
            touch(known->second, TouchPhase::Move, pixels);
            return;
        }
        touch(known->second, TouchPhase::Up, pixels);
        fingers_.erase(known);
    }

    bool isFingerId(int id) const {
        for (const auto& [key, known] : fingers_) {
            if (known == id) return true;
        }
        return false;
    }

    void resized() {
        int widthPx = 0;
        int heightPx = 0;
        window_.drawableSize(widthPx, heightPx);
        engine_.input().setScreenSize(widthPx, heightPx);
    }

    // Keys and fingers held when the window loses focus are never seen released, so they are
    // released here; then a level being played pauses.
    void leave() {
        Input& input = engine_.input();
        for (const KeyName& entry : kKeys) input.setKey(entry.name, false);
        if (mouseHeld_) {
            mouseHeld_ = false;
            touch(kMouseTouch, TouchPhase::Up, lastMouse());
        }
        for (const auto& [key, id] : fingers_) touch(id, TouchPhase::Up, Vec2(0.0f));
        fingers_.clear();
        pauseLevelIfPlaying(engine_);
    }

    Vec2 lastMouse() const {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        return points(x, y);
    }

    Window& window_;
    Engine& engine_;
    bool mouseHeld_ = false;
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
};

}  // namespace

int runDesktop(const DesktopOptions& options) {
    Window window;
    std::string why;
    if (!window.open(options, why)) {
        if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return sayNoDisplay();
        std::fprintf(stderr, "riverbite: cannot open the game's window: %s\n", why.c_str());
        return 1;
    }

    std::unique_ptr<Renderer> renderer = makeGlRenderer();
    if (!renderer->init()) {
        std::fprintf(stderr, "riverbite: this machine's OpenGL ES cannot draw the game\n");
        return 1;
    }

    try {
        Game game;
        game.start();
        Engine& engine = game.engine();
        if (options.scene != 0) engine.loadSceneNow(options.scene);

        OpenAlDevice device;
        SoundSystem sound(&device);
        EventPump events(window, engine);

        int widthPx = 0;
        int heightPx = 0;
        window.drawableSize(widthPx, heightPx);
        engine.input().setScreenSize(widthPx, heightPx);

        const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
        const Uint64 started = SDL_GetPerformanceCounter();
        Uint64 previous = started;
        while (events.pump()) {
            const Uint64 now = SDL_GetPerformanceCounter();
            const double realSeconds =
                static_cast<double>(now - previous) / static_cast<double>(ticksPerSecond);
            previous = now;
            if (options.quitAfterSeconds > 0.0 &&
                static_cast<double>(now - started) / static_cast<double>(ticksPerSecond) >=
                    options.quitAfterSeconds) {
                break;
            }

            engine.runFrame(clampFrameSeconds(realSeconds));
            sound.follow(engine.scene());

            window.drawableSize(widthPx, heightPx);
            renderer->drawFrame(engine.scene(), widthPx, heightPx);
            window.swap();
        }
        game.settings().flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "riverbite: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace rb
