// The desktop window. Its events go to the game through HostInput, which holds the rules the
// browser page shares (the mouse is touch 0, fingers are touches of their own, keys and gamepad
// buttons by name, losing focus pauses a level being played, as a phone pauses a game that goes
// to the background). Gamepads come through the game-controller layer, so every pad reads by
// the place of its buttons. All positions are in drawable pixels, which on a high-density
// screen are more than the window's points.
#include "desktop/DesktopHost.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "audio/SoundSystem.h"
#include "audio/openal/OpenAlDevice.h"
#include "base/Log.h"
#include "desktop/DesktopLinks.h"
#include "hub/Engine.h"
#include "input/HostInput.h"
#include "input/HostRules.h"
#include "render/Renderer.h"
#include "replay/GameRuns.h"
#include "replay/RunFile.h"
#include "riverbite/Game.h"

namespace rb {
namespace {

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
    EventPump(Window& window, Engine& engine) : window_(window), input_(engine) {
        // Gamepads are welcome but not needed: without the subsystem there are none.
        padsReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    ~EventPump() {
        for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
        if (padsReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    EventPump(const EventPump&) = delete;
    EventPump& operator=(const EventPump&) = delete;

    // Handles every waiting event. False once the window has been closed.
    bool pump() {
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (!handle(event)) return false;
        }
        return true;
    }

    // A short buzz on every gamepad that can, as a phone vibrates.
    void rumble(int milliseconds) {
        for (const auto& [id, pad] : pads_) {
            SDL_GameControllerRumble(pad, 0x5000, 0xC000, static_cast<Uint32>(milliseconds));
        }
    }

    void resized() {
        int widthPx = 0;
        int heightPx = 0;
        window_.drawableSize(widthPx, heightPx);
        input_.screenResized(widthPx, heightPx, window_.pixelsPerPoint().x);
    }

private:
    bool handle(const SDL_Event& event) {
        switch (event.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    input_.leave();
                }
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) resized();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT)
                    input_.mouseDown(pixels(event.button.x, event.button.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT)
                    input_.mouseUp(pixels(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION: {
                const Vec2 scale = window_.pixelsPerPoint();
                input_.mouseMove(pixels(event.motion.x, event.motion.y),
                                 {event.motion.xrel * scale.x, event.motion.yrel * scale.y});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                finger(event.type, event.tfinger);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                input_.key(gameKeyFromDesktop(SDL_GetKeyName(event.key.keysym.sym)),
                           event.type == SDL_KEYDOWN, event.key.repeat != 0);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
                    pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))] = pad;
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                if (const auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
                    SDL_GameControllerClose(it->second);
                    pads_.erase(it);
                    stick_ = Vec2(0.0f);
                    input_.padGone();
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                input_.padButton(gamePadButtonFromDesktop(SDL_GameControllerGetStringForButton(
                                     static_cast<SDL_GameControllerButton>(event.cbutton.button))),
                                 event.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                    stick_.x = static_cast<float>(event.caxis.value) / 32767.0f;
                } else if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
                    stick_.y = static_cast<float>(event.caxis.value) / 32767.0f;
                } else {
                    break;
                }
                input_.padStick(stick_.x, stick_.y);
                break;
            default:
                break;
        }
        return true;
    }

    // Window points to drawable pixels.
    Vec2 pixels(int x, int y) const {
        const Vec2 scale = window_.pixelsPerPoint();
        return {static_cast<float>(x) * scale.x, static_cast<float>(y) * scale.y};
    }

    // A finger's position comes as a fraction of the window.
    void finger(Uint32 type, const SDL_TouchFingerEvent& event) {
        int widthPx = 0;
        int heightPx = 0;
        window_.drawableSize(widthPx, heightPx);
        const Vec2 at{event.x * static_cast<float>(widthPx),
                      event.y * static_cast<float>(heightPx)};
        if (type == SDL_FINGERDOWN) {
            input_.fingerDown(event.touchId, event.fingerId, at);
        } else if (type == SDL_FINGERMOTION) {
            input_.fingerMove(event.touchId, event.fingerId, at);
        } else {
            input_.fingerUp(event.touchId, event.fingerId, at);
        }
    }

    Window& window_;
    HostInput input_;
    bool padsReady_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    Vec2 stick_{0.0f};  // the left stick's axes as the pad last reported them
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
        DesktopLinks systemOpener;
        Game game(GameSetup{.platformLinks = &systemOpener});
        game.start();
        Engine& engine = game.engine();
        engine.input().setHostCanQuit(true);  // the menu's Quit closes the window
        if (options.scene != 0) engine.loadSceneNow(options.scene);
        if (!options.replayFile.empty()) {
            std::string error;
            try {
                if (!game.runs().watch(readRun(options.replayFile), error, true)) {
                    error = options.replayFile + " cannot be played back: " + error;
                }
            } catch (const RunError& e) {
                error = e.what();
            }
            if (!error.empty()) {
                std::fprintf(stderr, "riverbite: %s\n", error.c_str());
                return 1;
            }
        }

        OpenAlDevice device;
        SoundSystem sound(&device, game.sounds());
        EventPump events(window, engine);

        events.resized();
        int widthPx = 0;
        int heightPx = 0;

        const Uint64 ticksPerSecond = SDL_GetPerformanceFrequency();
        const Uint64 started = SDL_GetPerformanceCounter();
        Uint64 previous = started;
        FrameClock clock;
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

            game.runFrame(clock.step(realSeconds));
            if (engine.input().quitRequested()) break;
            // A catch asks for a buzz: the gamepads give it, where one is open.
            if (const int buzz = engine.input().takeVibration(); buzz > 0) events.rumble(buzz);
            sound.setMix(game.soundMix());
            sound.follow(game.shownScene());

            window.drawableSize(widthPx, heightPx);
            renderer->drawFrame(game.shownScene(), widthPx, heightPx);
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
