/*
 * Options become a ShotOptions, and shoot() then makes the GL context, the renderer and the game
 * in that order, plays the frames and the script, and writes the picture. The runner and the
 * renderer share one Game, so what the script changes shows in the picture. The runner's answers
 * go to standard output, and the messages written here go to the error stream. The exit status is
 * 2 when the options, the graphics, the script file or the PNG fail or an exception is caught;
 * otherwise it is the script's own status, or 0 without a script.
 */
#include "shot/ScreenshotMode.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "CommandLine.h"
#include "base/Log.h"
#include "desktop/DesktopLinks.h"
#include "graphics/Prepared.h"
#include "render/Renderer.h"
#include "riverbite/Game.h"
#include "runner/Runner.h"
#include "shot/OffscreenGl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

namespace rb {
namespace {

// The limit for each side, not the area: at 8192x8192 the four-byte pixels come to 268,435,456
// bytes, which an int still holds.
constexpr int kMaxShotPixels = 8192;

struct ShotOptions {
    int scene = 0;
    int frames = 30;
    std::string script;
    std::string out;
    int width = 1280;
    int height = 720;
    bool timing = false;  // --timing: how long the first frame took to reach the screen
};

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

void usage() {
    std::cerr << "usage: riverbite shot --scene N [--frames K] [--script FILE] --out FILE.png "
                 "[--size WxH] [--timing]\n";
}

// Reads the options; false, after naming what is wrong, when they cannot be taken.
bool parse(int argc, char** argv, ShotOptions& options) {
    const auto refuse = [](const std::string& what) {
        commandLineError("shot: " + what);
        return false;
    };
    // The range is checked before the value is narrowed to int, and `into` keeps its old value
    // when the check fails.
    const auto whole = [&refuse](const std::string& flag, const std::string& value, int min,
                                 int max, int& into) {
        const auto n = wholeNumberArgument(value);
        if (!n || *n < min || *n > max) {
            return refuse(flag + " takes a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max) + ", not \"" + value + "\"");
        }
        into = static_cast<int>(*n);
        return true;
    };
    for (int i = 0; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--timing") {
            options.timing = true;
            continue;
        }
        // Unknown names are refused before a value is looked for, so a mistyped last option is
        // reported as unknown rather than as lacking a value.
        if (flag != "--scene" && flag != "--frames" && flag != "--script" && flag != "--out" &&
            flag != "--size") {
            return refuse("unknown option \"" + flag + "\"");
        }
        if (i + 1 >= argc) return refuse(flag + " needs a value");
        // The next argument is taken as it stands, even if it looks like an option: "--out
        // --timing" names a file "--timing". When an option is repeated, the last one wins.
        const std::string value = argv[++i];
        if (flag == "--scene" && !whole(flag, value, 0, 1000000, options.scene)) return false;
        if (flag == "--frames" && !whole(flag, value, 0, 1000000, options.frames)) return false;
        if (flag == "--script") options.script = value;
        if (flag == "--out") options.out = value;
        if (flag == "--size") {
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1x2x3" leaves "2x3" to
            // be checked as the height.
            const std::size_t x = value.find('x');
            if (x == std::string::npos) return refuse("--size takes WxH, not \"" + value + "\"");
            if (!whole(flag, value.substr(0, x), 1, kMaxShotPixels, options.width) ||
                !whole(flag, value.substr(x + 1), 1, kMaxShotPixels, options.height)) {
                return false;
            }
        }
    }
    if (options.out.empty()) return refuse("--out FILE.png is needed");
    return true;
}

// Locals are destroyed in reverse order, so the game and the renderer go while the GL context
// still exists; keep `gl` declared before `renderer`.
int shoot(const ShotOptions& options, Clock::time_point started) {
    usePrepared(defaultPreparedFolder());  // as the desktop game does
    engineLog().setEcho(false, true);
    OffscreenGl gl;
    if (!gl.open(options.width, options.height)) {
        std::cerr << "riverbite: " << gl.error() << "\n";
        return 2;
    }
    // Each of these times counts from `started`, so the report subtracts neighbours: marks at 100,
    // 150 and 400 ms mean 100 for the context, 50 for the renderer and 250 for the game.
    const double contextMs = millisecondsSince(started);

    std::unique_ptr<Renderer> renderer = makeGlRenderer();
    if (!renderer->init()) return 2;
    const double rendererMs = millisecondsSince(started);

    // Declared before the game, which is given its address, so that it outlives the game.
    DesktopLinks systemOpener;
    Game game(GameSetup{.dataDirectory = {}, .platformLinks = &systemOpener});
    game.start();
    Engine& engine = game.engine();
    engine.input().setScreenSize(options.width, options.height);
    engine.input().setHostCanQuit(true);  // the desktop program's screens, Quit included
    // Scene 0 loads nothing more and leaves the game as start() left it.
    if (options.scene != 0) engine.loadSceneNow(options.scene);
    const double gameMs = millisecondsSince(started);

    // The step is fixed whatever the real time taken: 30 frames are half a second of play.
    auto frame = [&] {
        game.runFrame(1.0f / 60.0f);
        renderer->drawFrame(game.shownScene(), options.width, options.height);
        // Wait for the frame as a window's buffer swap would: without a display nothing else
        // does, and the software driver then keeps every queued frame's work, growing by
        // megabytes a frame.
        glFinish();
    };
    // One frame runs before the script even with --frames 0.
    frame();
    if (options.timing) {
        // frame() waited for the GPU, so this is when a window would show it.
        const double firstFrameMs = millisecondsSince(started);
        std::cerr << "riverbite: first frame drawn " << firstFrameMs
                  << " ms after start (GL context " << contextMs << ", renderer "
                  << rendererMs - contextMs << ", game and scene " << gameMs - rendererMs
                  << ", frame " << firstFrameMs - gameMs << ")\n";
    }
    // The script's lines are read and answered as `riverbite sim` answers them.
    int scriptStatus = 0;
    if (!options.script.empty()) {
        // Binary mode hands the runner the file's bytes without newline translation.
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            std::cerr << "riverbite: cannot read " << options.script << "\n";
            return 2;
        }
        Runner runner(game);
        // A failed command does not stop the picture from being made; its status is returned at
        // the end.
        scriptStatus = runner.run(in, std::cout);
    }
    for (int i = 0; i < options.frames; ++i) frame();
    // Draws without advancing the game. With --frames 0 this is what brings the script's changes
    // into the picture.
    renderer->drawFrame(game.shownScene(), options.width, options.height);
    const std::vector<std::uint8_t> pixels = renderer->readPixels(options.width, options.height);
    // No pixels counts as a failed write. The last argument is the bytes per row, 5120 for a width
    // of 1280.
    if (pixels.empty() || stbi_write_png(options.out.c_str(), options.width, options.height, 4,
                                         pixels.data(), options.width * 4) == 0) {
        std::cerr << "riverbite: cannot write " << options.out << "\n";
        return 2;
    }
    // Only reported: the PNG is already written and the exit status stays as it was. The stream
    // goes back to decimal for the counts printed next.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::cerr << "riverbite: the GPU reported error 0x" << std::hex << error << std::dec
                  << " while drawing\n";
    }
    const RenderStats s = renderer->stats();
    std::cerr << "riverbite: wrote " << options.out << " (" << options.width << "x"
              << options.height << ", scene " << engine.sceneIndex() << "): " << s.drawCalls
              << " draw calls (" << s.worldDrawCalls << " world, " << s.uiDrawCalls
              << " interface), " << s.triangles << " triangles\n";
    return scriptStatus;
}

}  // namespace

int screenshotCommand(int argc, char** argv) {
    // Read before the options are parsed, so --timing includes that work too.
    const Clock::time_point started = Clock::now();
    ShotOptions options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    try {
        return shoot(options, started);
    } catch (const std::exception& e) {
        std::cerr << "riverbite: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace rb
