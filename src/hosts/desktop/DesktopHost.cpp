// The desktop window. It draws the world within the resolution budget the Quality setting
// chooses, and rests while nothing moves (pacing/). Its events go to the game through HostInput,
// which holds the rules the browser page shares (the mouse is touch 0, fingers are touches of their
// own, keys and gamepad buttons by name, losing focus pauses a level being played, as a phone
// pauses a game that goes to the background). Gamepads come through the game-controller layer, so
// every pad reads by the place of its buttons. All positions are in drawable pixels, which on a
// high-density screen are more than the window's points.
#include "desktop/DesktopHost.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "audio/SoundSystem.h"
#include "audio/openal/OpenAlDevice.h"
#include "base/Log.h"
#include "desktop/DesktopLinks.h"
#include "desktop/DesktopWindow.h"
#include "graphics/Prepared.h"
#include "hub/Engine.h"
#include "input/HostInput.h"
#include "input/HostRules.h"
#include "pacing/ResolutionBudget.h"
#include "pacing/Resting.h"
#include "render/Renderer.h"
#include "replay/GameRuns.h"
#include "replay/RunFile.h"
#include "riverbite/Game.h"

namespace rb {
namespace {

int sayNoDisplay() {
    std::fprintf(stderr,
                 "riverbite: no display to open a window on; to see the game without one, take "
                 "a screenshot: riverbite shot --scene 0 --out menu.png\n");
    return kNoDisplayExitCode;
}

// Turns the window's events into the game's input, and notices the player leaving.
class EventPump {
public:
    EventPump(DesktopWindow& window, Engine& engine) : window_(window), input_(engine) {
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
        if (closed_) return false;
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (!handle(event)) return false;
        }
        return true;
    }

    // Sleeps until an event comes or `milliseconds` have passed, and handles that event.
    void wait(int milliseconds) {
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, milliseconds) != 0 && !handle(event)) closed_ = true;
    }

    // Whether the window can be seen at all.
    bool hidden() const { return hidden_; }

    // Whether the window's picture was lost (shown again, uncovered) since last asked: it must
    // be drawn again even if nothing in it changed.
    bool takeExposed() {
        const bool exposed = exposed_;
        exposed_ = false;
        return exposed;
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
        input_.screenResized(widthPx, heightPx, window_.pixelsPerPointX());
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
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    hidden_ = true;
                }
                if (event.window.event == SDL_WINDOWEVENT_SHOWN ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED ||
                    event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    hidden_ = false;
                    exposed_ = true;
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
                input_.mouseMove(
                    pixels(event.motion.x, event.motion.y),
                    {static_cast<float>(event.motion.xrel) * window_.pixelsPerPointX(),
                     static_cast<float>(event.motion.yrel) * window_.pixelsPerPointY()});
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
        return {static_cast<float>(x) * window_.pixelsPerPointX(),
                static_cast<float>(y) * window_.pixelsPerPointY()};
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

    DesktopWindow& window_;
    HostInput input_;
    bool padsReady_ = false;
    std::map<SDL_JoystickID, SDL_GameController*> pads_;
    Vec2 stick_{0.0f};  // the left stick's axes as the pad last reported them
    bool closed_ = false;
    bool hidden_ = false;
    bool exposed_ = true;
};

}  // namespace

int runDesktop(const DesktopOptions& options) {
    // The font's atlas and the textures as the build prepared them: the first frame comes sooner.
    usePrepared(defaultPreparedFolder());
    DesktopWindow window;
    std::string why;
    if (!window.open(WindowSetup{options.widthPx, options.heightPx}, why)) {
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
        ResolutionBudget budget(ResolutionBudget::kDesktopPixels);
        bool rested = false;  // the last frame was one of rest: its time says nothing of drawing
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
            window.drawableSize(widthPx, heightPx);
            renderer->setWorldScale(budget.scale(
                quality(game.settings()), rested ? 0.0 : realSeconds * 1000.0, widthPx, heightPx));
            const RestPlan plan = restPlan(game, events.hidden());
            if (plan.draw) {
                Scene& shown = game.shownScene();
                bool drew = true;
                if (plan.onlyIfChanged && !events.takeExposed()) {
                    drew = renderer->drawFrameIfChanged(shown, widthPx, heightPx);
                } else {
                    renderer->drawFrame(shown, widthPx, heightPx);
                }
                if (drew) window.swap();
            }
            // The sound follows the frame just shown. After it, not before: the first time,
            // it makes the sounds the level starts playing, which would hold back the first
            // picture.
            sound.setMix(game.soundMix());
            sound.follow(game.shownScene());
            rested = plan.waitMs > 0;
            if (rested) events.wait(plan.waitMs);
        }
        game.settings().flush();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "riverbite: %s\n", e.what());
        return 1;
    }
    return 0;
}

}  // namespace rb
