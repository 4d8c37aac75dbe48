// The browser program. Start-up is in two steps because the browser's storage is read
// asynchronously: main() mounts the saved-data folder and asks for its contents, and only when
// they are in does the game start (so the consent answer and the progress keys are there from
// its first frame). After that the page's animation frames drive the game.
//
// Touches are in the canvas's CSS pixels times the device pixel ratio, so they match the
// drawing buffer, whose size follows the canvas's on-screen size on every resize and rotation.
#include "web/WebHost.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "audio/SoundSystem.h"
#include "audio/openal/OpenAlDevice.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "input/HostInput.h"
#include "input/HostRules.h"
#include "render/Renderer.h"
#include "riverbite/Game.h"
#include "runner/Runner.h"

// The page's side of the host, in JavaScript. (Kept out of the formatter's hands: it would
// format the JavaScript as C++.)
// clang-format off

// Shows a line to the player in place of the game (the page's #status element).
EM_JS(void, showStatus, (const char* text), {
    var status = document.getElementById('status');
    if (status) {
        status.textContent = UTF8ToString(text);
        status.style.display = 'block';
    }
});

EM_JS(void, hideStatus, (), {
    var status = document.getElementById('status');
    if (status) status.style.display = 'none';
});

// Writes the saved-data folder back to the browser's storage. Writes never overlap: a change
// made while one is on its way is written once that one is done.
EM_JS(void, persistSettings, (), {
    var sync = Module.riverbiteSync || (Module.riverbiteSync = {busy: false, again: false, done: 0});
    if (sync.busy) {
        sync.again = true;
        return;
    }
    sync.busy = true;
    FS.syncfs(false, function(error) {
        sync.busy = false;
        if (error) {
            console.warn('riverbite: the settings could not be saved in this browser', error);
        } else {
            sync.done++;
        }
        if (sync.again) {
            sync.again = false;
            _riverbite_persist_again();
        }
    });
});

// Browsers start a page's sound only from a tap, a click or a key, and on phones only once
// the finger has lifted; every such event tries again until the sound runs.
EM_JS(void, resumeSound, (), {
    var context = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
    if (context && context.state === 'suspended') context.resume();
});

EM_JS(int, persistedCount, (), {
    return Module.riverbiteSync ? Module.riverbiteSync.done : 0;
});

// clang-format on

namespace rb {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataDirectory = "/data";
// Everything the running page holds.
struct WebGame {
    Game game{GameSetup{.assets = "/assets", .dataDirectory = kDataDirectory}};
    OpenAlDevice device;
    SoundSystem sound{&device, game.sounds()};
    Runner runner{game};
    HostInput input{game.engine()};
    std::unique_ptr<Renderer> renderer;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    double previousMs = 0.0;
    int widthPx = 1;
    int heightPx = 1;
    std::map<std::string, int> savedSettings;
    std::string answer;  // the last command's answer, kept alive for the caller
};

std::unique_ptr<WebGame> web;

Vec2 pagePixels(double cssX, double cssY) {
    const double ratio = emscripten_get_device_pixel_ratio();
    return {static_cast<float>(cssX * ratio), static_cast<float>(cssY * ratio)};
}

// The drawing buffer follows the canvas's size on screen, in device pixels.
void fitCanvas() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int widthPx = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int heightPx = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (widthPx != web->widthPx || heightPx != web->heightPx) {
        emscripten_set_canvas_element_size(kCanvas, widthPx, heightPx);
        web->widthPx = widthPx;
        web->heightPx = heightPx;
    }
    web->input.screenResized(widthPx, heightPx);
}

// The page has one touch screen: its touches are told apart by their identifiers alone.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged) continue;
        const Vec2 at = pagePixels(point.targetX, point.targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            web->input.fingerDown(0, point.identifier, at);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            web->input.fingerMove(0, point.identifier, at);
        } else {
            web->input.fingerUp(0, point.identifier, at);
            resumeSound();
        }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    const Vec2 at = pagePixels(event->targetX, event->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (event->button != 0) return EM_FALSE;
            web->input.mouseDown(at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            web->input.mouseMove(at, pagePixels(event->movementX, event->movementY));
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (event->button == 0) web->input.mouseUp(at);
            resumeSound();
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSELEAVE:
            web->input.mouseUp(at);  // a button let go of outside the canvas is never seen
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void*) {
    const char* name = gameKeyFromBrowser(event->code);
    if (name == nullptr) return EM_FALSE;  // the browser keeps its own keys
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    web->input.key(name, down, event->repeat != 0);
    if (down) resumeSound();
    return EM_TRUE;  // arrows and space do not scroll the page
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) web->input.leave();
    return EM_FALSE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    web->input.leave();
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    fitCanvas();
    return EM_FALSE;
}

void frame() {
    WebGame& w = *web;
    const double nowMs = emscripten_get_now();
    const double realSeconds = w.previousMs > 0.0 ? (nowMs - w.previousMs) / 1000.0 : 0.0;
    w.previousMs = nowMs;
    Engine& engine = w.game.engine();
    try {
        fitCanvas();
        engine.runFrame(clampFrameSeconds(realSeconds));
        w.sound.follow(engine.scene());
        w.renderer->drawFrame(engine.scene(), w.widthPx, w.heightPx);
    } catch (const std::exception& e) {
        engineLog().warn(std::string("a frame failed: ") + e.what());
    }
    // The settings store has written its file at the end of the frame if anything changed;
    // the browser keeps it only once the folder is synced to its storage.
    if (w.game.settings().values() != w.savedSettings) {
        w.savedSettings = w.game.settings().values();
        persistSettings();
    }
}

bool makeContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE;
    attributes.antialias = EM_TRUE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    web->context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (web->context <= 0) return false;
    return emscripten_webgl_make_context_current(web->context) == EMSCRIPTEN_RESULT_SUCCESS;
}

void start() {
    try {
        web = std::make_unique<WebGame>();
    } catch (const std::exception& e) {
        showStatus((std::string("The game could not start: ") + e.what()).c_str());
        return;
    }
    if (!makeContext()) {
        showStatus("This browser cannot show the game: it has no WebGL 2.");
        return;
    }
    web->renderer = makeGlRenderer();
    if (!web->renderer->init()) {
        showStatus("This browser's graphics cannot draw the game.");
        return;
    }
    web->game.start();
    web->savedSettings = web->game.settings().values();
    fitCanvas();

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseleave_callback(kCanvas, nullptr, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, onVisibility);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onBlur);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);

    hideStatus();
    emscripten_set_main_loop(frame, 0, EM_FALSE);
}

}  // namespace
}  // namespace rb

extern "C" {

// Called by the page once the saved-data folder has been read from the browser's storage.
EMSCRIPTEN_KEEPALIVE void riverbite_storage_ready() { rb::start(); }

EMSCRIPTEN_KEEPALIVE void riverbite_persist_again() { persistSettings(); }

EMSCRIPTEN_KEEPALIVE const char* riverbite_command(const char* json) {
    if (!rb::web) return R"({"ok":false,"error":"the game has not started"})";
    nlohmann::json answer;
    try {
        answer = rb::web->runner.execute(nlohmann::json::parse(json));
    } catch (const std::exception& e) {
        answer = {{"ok", false}, {"error", e.what()}};
    }
    rb::web->answer = answer.dump();
    return rb::web->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE double riverbite_frames() {
    return rb::web ? static_cast<double>(rb::web->game.engine().frameCount()) : 0.0;
}

EMSCRIPTEN_KEEPALIVE int riverbite_persisted() { return persistedCount(); }

}  // extern "C"

int main() {
    // The player's saved data lives in the browser's storage (IndexedDB) behind /data.
    // clang-format off
    EM_ASM({
        FS.mkdir('/data');
        FS.mount(IDBFS, {}, '/data');
        FS.syncfs(true, function(error) {
            if (error) console.warn('riverbite: saved settings could not be read', error);
            _riverbite_storage_ready();
        });
    });
    // clang-format on
    return 0;
}
