// The browser program. The browser's storage is read asynchronously, and the game starts only
// once the saved-data folder is in (so the consent answer and the progress keys are there from
// its first frame): web/savedData.js starts reading it while the game's code is still being
// compiled, and main() starts the game when it is read. After that the page's animation frames
// drive the game.
//
// Touches are in the canvas's CSS pixels times the device pixel ratio, so they match the
// drawing buffer, whose size follows the canvas's on-screen size on every resize and rotation.
// Gamepads in the browser's standard layout are read once a frame.
#include "web/WebHost.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "audio/SoundSystem.h"
#include "audio/openal/OpenAlDevice.h"
#include "base/Log.h"
#include "hub/Engine.h"
#include "input/HostInput.h"
#include "input/HostRules.h"
#include "pacing/ResolutionBudget.h"
#include "pacing/Resting.h"
#include "render/Frame.h"
#include "render/Renderer.h"
#include "replay/GameRuns.h"
#include "riverbite/Game.h"
#include "runner/Runner.h"
#include "ui/Notice.h"
#include "web/WebLinks.h"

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

// The first frame is on screen: the loading screen goes, and the moment is kept for the
// start-up benchmark.
EM_JS(void, firstFrameShown, (), {
    if (Module.riverbiteTimes) Module.riverbiteTimes.firstFrame = performance.now();
    ['status', 'loading'].forEach(function(id) {
        var element = document.getElementById(id);
        if (element) element.style.display = 'none';
    });
});

// Marks a moment of the start-up (milliseconds since navigation) for the start-up benchmark.
EM_JS(void, markStartUp, (const char* step), {
    if (Module.riverbiteTimes) Module.riverbiteTimes[UTF8ToString(step)] = performance.now();
});

// Writes the settings back to the browser's storage, merged with what another tab may have
// stored meanwhile (web/savedData.js says how).
EM_JS(void, persistSettings, (), {
    Module.riverbiteStore.persist();
});

// Stores a file the game wrote in the saved-data folder besides the settings (a best run).
EM_JS(void, persistFile, (const char* path), {
    Module.riverbiteStore.persistFile(UTF8ToString(path));
});

// Once the player has said yes to the game keeping their data, ask the browser not to evict
// it under storage pressure. The answer changes nothing in the game.
EM_JS(void, askToKeepStorage, (), {
    if (navigator.storage && navigator.storage.persist) {
        navigator.storage.persist().catch(function() {});
    }
});

// The screen stays on while a level is up; the browser drops the lock by itself when the page
// is hidden, so it is asked for again on the next frame of a level.
EM_JS(void, holdScreenAwake, (int wanted), {
    var wake = Module.riverbiteWake || (Module.riverbiteWake = {sentinel: null, asking: false});
    if (!('wakeLock' in navigator)) return;
    if (wanted && !wake.sentinel && !wake.asking && document.visibilityState === 'visible') {
        wake.asking = true;
        navigator.wakeLock.request('screen').then(function(sentinel) {
            wake.asking = false;
            wake.sentinel = sentinel;
            sentinel.addEventListener('release', function() {
                if (wake.sentinel === sentinel) wake.sentinel = null;
            });
        }, function() { wake.asking = false; });
    } else if (!wanted && wake.sentinel) {
        var held = wake.sentinel;
        wake.sentinel = null;
        held.release().catch(function() {});
    }
});

// The page's sound stops while the page is hidden and starts again with the game.
EM_JS(void, suspendSound, (int suspended), {
    var context = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
    if (!context) return;
    if (suspended && context.state === 'running') context.suspend();
    if (!suspended && context.state === 'suspended') context.resume();
});

// Frozen or being left: the page tells the game through riverbite_leave, which also silences
// it; shown again, the sound comes back.
EM_JS(void, watchPageLifecycle, (), {
    var leave = function() { _riverbite_leave(); };
    window.addEventListener('pagehide', leave);
    document.addEventListener('freeze', leave);
    var back = function() {
        if (document.visibilityState === 'visible') _riverbite_come_back();
    };
    window.addEventListener('pageshow', back);
    document.addEventListener('resume', back);
});

// Browsers start a page's sound only from a tap, a click or a key, and on phones only once
// the finger has lifted; every such event tries again until the sound runs.
EM_JS(void, resumeSound, (), {
    var context = (typeof AL !== 'undefined' && AL.currentCtx) ? AL.currentCtx.audioCtx : null;
    if (context && context.state === 'suspended') context.resume();
});

// A short buzz where the phone can (a catch); browsers without vibration ignore it.
EM_JS(void, vibrate, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});

EM_JS(int, persistedCount, (), {
    return Module.riverbiteStore ? Module.riverbiteStore.done : 0;
});

// The game starts once the saved-data folder has been read from the browser's storage
// (web/savedData.js started reading it before the game's code was ready), or once that failed.
EM_JS(void, startWhenSavedDataRead, (), {
    var store = Module.riverbiteStore;
    var start = function() {
        store.whenRead = null;
        _riverbite_storage_ready(store.readable ? 1 : 0);
    };
    if (store.read) {
        start();
    } else {
        store.whenRead = start;
    }
});

// The page makes the WebGL context, once, and chooses its depth, stencil and multisampling
// (web/index.html, makeGraphicsContext): mostly while the game downloads, or now if the game
// came first. Creating a context here then picks up that same one.
EM_JS(void, makePageContext, (), {
    if (typeof makeGraphicsContext === 'function') makeGraphicsContext();
});

// clang-format on

namespace rb {
namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataDirectory = "/data";
// Everything the running page holds.
struct WebGame {
    WebLinks links;  // before the game, which opens its links through it
    Game game{
        GameSetup{.assets = "/assets", .dataDirectory = kDataDirectory, .platformLinks = &links}};
    OpenAlDevice device;
    std::unique_ptr<SoundSystem> sound;  // opened in a start-up step of its own
    Runner runner{game};
    HostInput input{game.engine()};
    std::unique_ptr<Renderer> renderer;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    double previousMs = 0.0;
    int widthPx = 1;
    int heightPx = 1;
    std::map<std::string, int> savedSettings;
    FrameClock clock;
    bool askedToKeepStorage = false;
    int lostContexts = 0;  // times the graphics were lost and made again
    bool firstFrameShown = false;
    // The 3D world is drawn within 0.6 megapixels however dense the screen (a phone at three
    // device pixels a point has nine times the pixels of one at one; the world stretched over
    // it looks nearly the same, and the interface stays at full sharpness), and less while
    // frames come too slowly, as the Quality setting says.
    ResolutionBudget budget{ResolutionBudget::kBrowserPixels};
    bool resting = false;  // frames come on a timer, not every animation frame
    double framesDrawn = 0;
    std::string answer;  // the last command's answer, kept alive for the caller
    // The gamepads as the last frame saw them: buttons by standard index, the left stick.
    std::array<bool, 17> padButtons{};
    Vec2 padAxes{0.0f};
};

std::unique_ptr<WebGame> web;
float worldScaleShown = 1.0f;

// Frames on every animation frame, or at rest on a timer of `waitMs`.
void restFor(int waitMs) {
    const bool resting = waitMs > 0;
    if (resting == web->resting) return;
    web->resting = resting;
    if (resting) {
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, waitMs);
    } else {
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
    }
}

// The player did something: the next frame comes at the next animation frame, resting or not.
void wake() {
    if (web && web->resting) restFor(0);
}

// The drawing buffer's pixels per CSS pixel: the device's, at most two but at Quality high.
double pixelRatio() {
    const Quality chosen = web ? quality(web->game.settings()) : Quality::Auto;
    return canvasPixelRatio(chosen, emscripten_get_device_pixel_ratio());
}

Vec2 pagePixels(double cssX, double cssY) {
    const double ratio = pixelRatio();
    return {static_cast<float>(cssX * ratio), static_cast<float>(cssY * ratio)};
}

// The page's safe-area insets in CSS pixels (left, top, right, bottom), read from a hidden
// probe padded by env(safe-area-inset-*). A page or a test may set --safe-left and the others
// on the root element to stand in for a notch.
EM_JS(void, safeInsetsCss, (float* out), {
    var probe = Module.safeAreaProbe;
    if (!probe) {
        probe = document.createElement('div');
        probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
                              'padding:var(--safe-top,env(safe-area-inset-top,0px)) ' +
                              'var(--safe-right,env(safe-area-inset-right,0px)) ' +
                              'var(--safe-bottom,env(safe-area-inset-bottom,0px)) ' +
                              'var(--safe-left,env(safe-area-inset-left,0px))';
        document.body.appendChild(probe);
        Module.safeAreaProbe = probe;
    }
    var style = getComputedStyle(probe);
    var edges = [ style.paddingLeft, style.paddingTop, style.paddingRight, style.paddingBottom ];
    for (var i = 0; i < 4; i++) {
        var value = parseFloat(edges[i]);
        HEAPF32[(out >> 2) + i] = isFinite(value) && value > 0 ? value : 0;
    }
});

// The drawing buffer follows the canvas's size on screen, in device pixels.
void fitCanvas() {
    double cssWidth = 0.0;
    double cssHeight = 0.0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = pixelRatio();
    const int widthPx = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
    const int heightPx = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
    if (widthPx != web->widthPx || heightPx != web->heightPx) {
        emscripten_set_canvas_element_size(kCanvas, widthPx, heightPx);
        web->widthPx = widthPx;
        web->heightPx = heightPx;
    }
    std::array<float, 4> insetsCss{};
    safeInsetsCss(insetsCss.data());
    const auto px = [ratio](float css) { return static_cast<float>(css * ratio); };
    web->input.screenResized(
        widthPx, heightPx, static_cast<float>(ratio),
        SafeInsets{px(insetsCss[0]), px(insetsCss[1]), px(insetsCss[2]), px(insetsCss[3])});
}

// The notice when the settings cannot be kept, in the browser's words (the engine's own speak
// of "this computer"). A name of its own: rb::kUnsavedNotice is the engine's.
constexpr const char* kBrowserUnsavedNotice = "progress can't be saved in this browser";

// The page has one touch screen: its touches are told apart by their identifiers alone.
EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    wake();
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
    wake();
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
    wake();
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    web->input.key(name, down, event->repeat != 0);
    if (down) resumeSound();
    return EM_TRUE;  // arrows and space do not scroll the page
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) web->input.leave();
    suspendSound(event->hidden ? 1 : 0);
    return EM_FALSE;
}

// A phone may take the page's graphics away (mostly while it is in the background). The game
// goes on; the renderer is made again, with all its shaders, meshes and textures, once the
// browser gives the context back, and until then frames run without drawing.
EM_BOOL onContextLost(int, const void*, void*) {
    web->renderer.reset();
    return EM_TRUE;  // tells the browser the page wants the context back
}

EM_BOOL onContextRestored(int, const void*, void*) {
    emscripten_webgl_make_context_current(web->context);
    std::unique_ptr<Renderer> renderer = makeGlRenderer();
    if (renderer->init()) {
        // Back from the background, the level's textures are all painted in the first frame:
        // one pause rather than white patches that fill in one by one.
        web->renderer = std::move(renderer);
        web->lostContexts++;
    } else {
        engineLog().warn("the graphics came back but cannot draw the game");
    }
    return EM_TRUE;
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    web->input.leave();
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    wake();
    fitCanvas();
    return EM_FALSE;
}

// The browser reports gamepads only when asked: once a frame, every pad in the standard layout
// is read, and whatever changed since the last frame goes to the game. Two pads act as one.
void pollGamepads() {
    WebGame& w = *web;
    std::array<bool, 17> buttons{};
    Vec2 axes(0.0f);
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent pad;
            if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS) continue;
            if (!pad.connected || std::strcmp(pad.mapping, "standard") != 0) continue;
            for (int b = 0; b < pad.numButtons && b < static_cast<int>(buttons.size()); ++b) {
                buttons[b] = buttons[b] || pad.digitalButton[b] != 0;
            }
            if (pad.numAxes >= 2) {
                const Vec2 stick(static_cast<float>(pad.axis[0]), static_cast<float>(pad.axis[1]));
                if (glm::length(stick) > glm::length(axes)) axes = stick;
            }
        }
    }
    for (int b = 0; b < static_cast<int>(buttons.size()); ++b) {
        if (buttons[b] == w.padButtons[b]) continue;
        w.input.padButton(gamePadButtonFromBrowser(b), buttons[b]);
        if (buttons[b]) resumeSound();
    }
    if (axes != w.padAxes) w.input.padStick(axes.x, axes.y);
    w.padButtons = buttons;
    w.padAxes = axes;
}

void startFailed(const std::string& why) { showStatus(why.c_str()); }

void startSound(void*) {
    markStartUp("soundStart");
    web->sound = std::make_unique<SoundSystem>(&web->device, web->game.sounds());
    // The music is made a part a frame and starts once it is whole, rather than in one frame.
    web->sound->spreadLayeredClips(true);
}

// Tasks of their own after the first frame, each short. The first picture leaves out the world,
// which the consent screen all but hides: its shaders are checked now, and it is drawn from the
// next frame on. Then the sound device opens.
void afterFirstFrame(void*) {
    // (A renderer made again after a lost context never held the world back.)
    if (web->renderer && !web->renderer->releaseWorld()) {
        emscripten_cancel_main_loop();
        startFailed("This browser's graphics cannot draw the game.");
        return;
    }
    emscripten_async_call(startSound, nullptr, 0);
}

void frame() {
    WebGame& w = *web;
    const double nowMs = emscripten_get_now();
    const double realSeconds = w.previousMs > 0.0 ? (nowMs - w.previousMs) / 1000.0 : 0.0;
    w.previousMs = nowMs;
    Engine& engine = w.game.engine();
    worldScaleShown = w.budget.scale(quality(w.game.settings()),
                                     w.resting ? 0.0 : realSeconds * 1000.0, w.widthPx, w.heightPx);
    if (w.renderer) w.renderer->setWorldScale(worldScaleShown);
    try {
        fitCanvas();
        pollGamepads();
        w.game.runFrame(w.clock.step(realSeconds));
        if (const int buzz = engine.input().takeVibration(); buzz > 0) vibrate(buzz);
        // Sound starts once its device is open (a task of its own after the first frame), and
        // the clips not yet heard are made one a frame from then on, so the first picture is
        // not held up by opening the device or synthesising them.
        if (w.firstFrameShown && w.sound) {
            w.sound->setMix(w.game.soundMix());
            w.sound->follow(w.game.shownScene());
            w.sound->prepareNextClip();
        }
        // At rest the frame is drawn only if its picture changed; a frame not drawn leaves the
        // page showing the last one, and frames come on a slow timer until the player acts.
        const RestPlan plan = restPlan(w.game, false);
        Scene& shown = w.game.shownScene();
        if (w.renderer) {
            if (plan.onlyIfChanged && w.firstFrameShown) {
                if (w.renderer->drawFrameIfChanged(shown, w.widthPx, w.heightPx)) ++w.framesDrawn;
            } else {
                w.renderer->drawFrame(shown, w.widthPx, w.heightPx);
                ++w.framesDrawn;
            }
        }
        restFor(plan.waitMs);
        holdScreenAwake(engine.sceneIndex() > 0 ? 1 : 0);
        if (!w.firstFrameShown && w.renderer) {
            w.firstFrameShown = true;
            w.renderer->setTexturesPerFrame(1);
            firstFrameShown();
            emscripten_async_call(afterFirstFrame, nullptr, 0);
        }
    } catch (const std::exception& e) {
        engineLog().warn(std::string("a frame failed: ") + e.what());
    }
    // The settings store has written its file at the end of the frame if anything changed, and
    // a won level may have written a best run; the browser keeps them only once they are in its
    // storage.
    for (const std::filesystem::path& file : w.game.runs().kept().takeWritten()) {
        persistFile(file.c_str());
    }
    if (w.game.settings().values() != w.savedSettings) {
        w.savedSettings = w.game.settings().values();
        persistSettings();
        if (!w.askedToKeepStorage && w.game.settings().getInt("GDPR", 0) == 1) {
            w.askedToKeepStorage = true;
            askToKeepStorage();
        }
    }
}

EMSCRIPTEN_WEBGL_CONTEXT_HANDLE makeContext() {
    makePageContext();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer needs nothing beyond WebGL 2 itself; turning every extension on costs time.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS)
        return 0;
    return context;
}

// Start-up runs as a chain of short tasks, each handing over to the next through the page's
// task queue, so the page stays responsive and the loading screen keeps being drawn between
// them: first the graphics (the context the page made while the game downloaded, on a canvas
// already at its final size; the shaders start compiling) and the game, then, once the saved
// data is read, the menu scene, then the interface's shaders checked and the font's atlas read,
// then the frames; after the first frame, the world's shaders checked and the sound device.
bool storageWasReadable = true;

void listen() {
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
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_FALSE, onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_FALSE, onContextRestored);
    watchPageLifecycle();
}

void startFrames(void*) {
    markStartUp("framesPrepare");
    if (!web->renderer->init()) {
        startFailed("This browser's graphics cannot draw the game.");
        return;
    }
    // The font's atlas is read here rather than inside the first frame.
    interfaceFont(web->game.engine().scene());
    listen();
    markStartUp("framesStart");
    emscripten_set_main_loop(frame, 0, EM_FALSE);
    // The first frame is drawn now rather than at the next animation frame, so the browser
    // shows it at its next refresh instead of drawing it then.
    frame();
}

void startMenu(void*) {
    markStartUp("menuStart");
    try {
        web->game.start();
    } catch (const std::exception& e) {
        startFailed(std::string("The game could not start: ") + e.what());
        return;
    }
    web->savedSettings = web->game.settings().values();
    if (!storageWasReadable) web->game.engine().notice().raise(kBrowserUnsavedNotice);
    emscripten_async_call(startFrames, nullptr, 0);
}

// The graphics are made before the game, so that the browser compiles the shaders while the
// game is made and its menu loaded. No renderer: no WebGL 2.
struct Graphics {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<Renderer> renderer;
};

Graphics startGraphics() {
    Graphics graphics;
    graphics.context = makeContext();
    if (graphics.context <= 0) return graphics;
    graphics.renderer = makeGlRenderer();
    graphics.renderer->holdWorldBack();
    graphics.renderer->prepare();
    // The first picture is the consent screen, which all but hides the world: it paints no texture,
    // and from then on each frame paints at most one, so no frame is held up by painting.
    graphics.renderer->setTexturesPerFrame(0);
    return graphics;
}

// The game is made while the browser may still be reading the saved data (opening its storage
// the first time can take longer than making the game), and reads its settings again once they
// are in.
void makeGame(Graphics graphics) {
    markStartUp("gameStart");
    if (!graphics.renderer) {
        startFailed("This browser cannot show the game: it has no WebGL 2.");
        return;
    }
    try {
        web = std::make_unique<WebGame>();
    } catch (const std::exception& e) {
        startFailed(std::string("The game could not start: ") + e.what());
        return;
    }
    // The settings file is the page's copy in memory; a save counts once the browser's
    // storage has it.
    web->game.settings().waitForHost();
    web->game.engine().setUnsavedNotice(kBrowserUnsavedNotice);
    web->context = graphics.context;
    web->renderer = std::move(graphics.renderer);
    fitCanvas();
}

void start(bool storageReadable) {
    markStartUp("savedDataRead");
    if (!web) return;
    storageWasReadable = storageReadable;
    web->game.settings().reload();
    web->game.runs().kept().forgetEmptySlots();
    emscripten_async_call(startMenu, nullptr, 0);
}

}  // namespace
}  // namespace rb

extern "C" {

// Called once the saved-data folder has been read from the browser's storage, or could not be.
EMSCRIPTEN_KEEPALIVE void riverbite_storage_ready(int readable) { rb::start(readable != 0); }

// Inside the browser's storage transaction (web/savedData.js): the settings file holds what the
// storage holds now; the store writes its pending changes onto it. 1 if that went through.
EMSCRIPTEN_KEEPALIVE int riverbite_settings_merge() {
    return rb::web && rb::web->game.settings().flush() ? 1 : 0;
}

// The storage has the file the latest merge wrote.
EMSCRIPTEN_KEEPALIVE void riverbite_settings_stored() {
    if (rb::web) rb::web->game.settings().savedByHost();
}

EMSCRIPTEN_KEEPALIVE void riverbite_storage_failed() {
    if (rb::web) rb::web->game.engine().notice().raise(rb::kBrowserUnsavedNotice);
}

// Said once a run: the storage was cleared while the game ran and has been opened again.
EMSCRIPTEN_KEEPALIVE void riverbite_storage_reopened() {
    rb::engineLog().warn(
        "the browser's storage was cleared while the game ran; it was opened again and "
        "every setting is saved into it anew");
}

EMSCRIPTEN_KEEPALIVE void riverbite_leave() {
    if (!rb::web) return;
    rb::web->input.leave();
    suspendSound(1);
}

EMSCRIPTEN_KEEPALIVE void riverbite_come_back() {
    if (rb::web) suspendSound(0);
}

// One line of the scenario runner, `length` bytes of UTF-8 (a NUL byte among them is the line's
// fault, not its end), answered as `riverbite sim` answers it.
EMSCRIPTEN_KEEPALIVE const char* riverbite_command(const char* line, int length) {
    if (!rb::web || !rb::web->game.engine().hasLoadedScene())
        return R"({"ok":false,"error":"the game has not started"})";
    rb::web->answer = rb::web->runner.respond(
        std::string_view(line, static_cast<std::size_t>(std::max(length, 0))));
    if (rb::web->answer.empty()) return R"({"ok":false,"error":"a blank line is no command"})";
    return rb::web->answer.c_str();
}

EMSCRIPTEN_KEEPALIVE double riverbite_frames() {
    return rb::web ? static_cast<double>(rb::web->game.engine().frameCount()) : 0.0;
}

EMSCRIPTEN_KEEPALIVE int riverbite_persisted() { return persistedCount(); }

// How the world is drawn now, for tests and the benchmark: its scale, and how many times the
// graphics have been restored after a loss.
EMSCRIPTEN_KEEPALIVE double riverbite_world_scale() { return rb::web ? rb::worldScaleShown : 0.0; }

// Frames drawn so far: at rest, fewer than run.
EMSCRIPTEN_KEEPALIVE double riverbite_drawn_frames() {
    return rb::web ? rb::web->framesDrawn : 0.0;
}

EMSCRIPTEN_KEEPALIVE int riverbite_restored_contexts() {
    return rb::web ? rb::web->lostContexts : 0;
}

}  // extern "C"

int main() {
    markStartUp("main");
    rb::makeGame(rb::startGraphics());
    startWhenSavedDataRead();
    return 0;
}
