#include "shot/ScreenshotMode.h"

#include <chrono>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "base/Log.h"
#include "desktop/DesktopLinks.h"
#include "render/Renderer.h"
#include "riverbite/Game.h"
#include "runner/Runner.h"
#include "shot/OffscreenGl.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

namespace rb {
namespace {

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

bool parse(int argc, char** argv, ShotOptions& options) {
    for (int i = 0; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--timing") {
            options.timing = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        try {
            if (flag == "--scene") {
                options.scene = std::stoi(value);
            } else if (flag == "--frames") {
                options.frames = std::stoi(value);
            } else if (flag == "--script") {
                options.script = value;
            } else if (flag == "--out") {
                options.out = value;
            } else if (flag == "--size") {
                const std::size_t x = value.find('x');
                if (x == std::string::npos) return false;
                options.width = std::stoi(value.substr(0, x));
                options.height = std::stoi(value.substr(x + 1));
            } else {
                return false;
            }
        } catch (const std::exception&) {
            return false;
        }
    }
    return !options.out.empty() && options.frames >= 0 && options.width > 0 && options.height > 0 &&
           options.width <= 8192 && options.height <= 8192;
}

int shoot(const ShotOptions& options, Clock::time_point started) {
    engineLog().setEcho(false, true);
    OffscreenGl gl;
    if (!gl.open(options.width, options.height)) {
        std::cerr << "riverbite: " << gl.error() << "\n";
        return 2;
    }
    const double contextMs = millisecondsSince(started);

    std::unique_ptr<Renderer> renderer = makeGlRenderer();
    if (!renderer->init()) return 2;
    const double rendererMs = millisecondsSince(started);

    DesktopLinks systemOpener;
    Game game(GameSetup{.dataDirectory = {}, .platformLinks = &systemOpener});
    game.start();
    Engine& engine = game.engine();
    engine.input().setScreenSize(options.width, options.height);
    engine.input().setHostCanQuit(true);  // the desktop program's screens, Quit included
    if (options.scene != 0) engine.loadSceneNow(options.scene);
    const double gameMs = millisecondsSince(started);

    auto frame = [&] {
        game.runFrame(1.0f / 60.0f);
        renderer->drawFrame(game.shownScene(), options.width, options.height);
        // Wait for the frame as a window's buffer swap would: without a display nothing else
        // does, and the software driver then keeps every queued frame's work, growing by
        // megabytes a frame.
        glFinish();
    };
    frame();
    if (options.timing) {
        // frame() waited for the GPU, so this is when a window would show it.
        const double firstFrameMs = millisecondsSince(started);
        std::cerr << "riverbite: first frame drawn " << firstFrameMs
                  << " ms after start (GL context " << contextMs << ", renderer "
                  << rendererMs - contextMs << ", game and scene " << gameMs - rendererMs
                  << ", frame " << firstFrameMs - gameMs << ")\n";
    }
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::cerr << "riverbite: cannot read " << options.script << "\n";
            return 2;
        }
        Runner runner(game);
        std::string line;
        while (std::getline(in, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            nlohmann::json command;
            try {
                command = nlohmann::json::parse(line);
            } catch (const nlohmann::json::exception& e) {
                std::cerr << "riverbite: bad script line: " << e.what() << "\n";
                return 2;
            }
            std::cout << runner.execute(command).dump() << "\n";
        }
    }
    for (int i = 0; i < options.frames; ++i) frame();
    renderer->drawFrame(game.shownScene(), options.width, options.height);
    const std::vector<std::uint8_t> pixels = renderer->readPixels(options.width, options.height);
    if (pixels.empty() || stbi_write_png(options.out.c_str(), options.width, options.height, 4,
                                         pixels.data(), options.width * 4) == 0) {
        std::cerr << "riverbite: cannot write " << options.out << "\n";
        return 2;
    }
    if (const GLenum error = glGetError(); error != GL_NO_ERROR) {
        std::cerr << "riverbite: the GPU reported error 0x" << std::hex << error << std::dec
                  << " while drawing\n";
    }
    const RenderStats s = renderer->stats();
    std::cerr << "riverbite: wrote " << options.out << " (" << options.width << "x"
              << options.height << ", scene " << engine.sceneIndex() << "): " << s.drawCalls
              << " draw calls (" << s.worldDrawCalls << " world, " << s.uiDrawCalls
              << " interface), " << s.triangles << " triangles\n";
    return 0;
}

}  // namespace

int screenshotCommand(int argc, char** argv) {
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
