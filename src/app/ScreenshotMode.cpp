/*
 * Runs the game without a visible window and saves one picture of it as a PNG, for the `shot`
 * command. The arguments become a `ShotOptions`, and then one straight pass opens the GL context,
 * starts the renderer and the game, plays an optional script of JSON commands, lets more frames go
 * by and reads the pixels back. Game time moves in fixed steps of 1/60 s, not by the clock.
 * Success returns 0, while bad arguments, a failed step or an exception return 2.
 */
#include "app/ScreenshotMode.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "app/Runner.h"
#include "platform/Log.h"
#include "platform/render/Renderer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

namespace rb {
namespace {

struct ShotOptions {
    // 0 loads nothing further, so the picture shows the scene that `Game::start` leaves open.
    int scene = 0;
    // Frames run after the script has finished, not in total.
    int frames = 30;
    std::string script;
    // Has no default: while it is empty, `parse` refuses the options.
    std::string out;
    int width = 1280;
    int height = 720;
};

void usage() {
    std::cerr << "usage: riverbite shot --scene N [--frames K] [--script FILE] --out FILE.png "
                 "[--size WxH]\n";
}

// Reads flags strictly in pairs from argv[0], so the caller must already have taken off the
// program's and the command's names. A flag without a value or an unknown flag fails the whole
// parse; a repeated flag keeps its last value.
bool parse(int argc, char** argv, ShotOptions& options) {
    for (int i = 0; i < argc; ++i) {
        const std::string flag = argv[i];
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
                // "640x480" splits at index 3 into 640 and 480.
                const std::size_t x = value.find('x');
                if (x == std::string::npos) return false;
                options.width = std::stoi(value.substr(0, x));
                options.height = std::stoi(value.substr(x + 1));
            } else {
                return false;
            }
        } catch (const std::exception&) {
            // `std::stoi` throws on text that is not a number and on one too big for an int; both
            // count as wrong usage.
            return false;
        }
    }
    return !options.out.empty() && options.frames >= 0 && options.width > 0 && options.height > 0 &&
           options.width <= 8192 && options.height <= 8192;
}

// A hidden window with an OpenGL ES 3.0 context, made current.
struct OffscreenContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    bool open(int width, int height) {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            std::cerr << "riverbite: no video for the screenshot: " << SDL_GetError() << "\n";
            return false;
        }
        // SDL reads these attributes when it creates the window and the context, so they must be
        // set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window =
            SDL_CreateWindow("riverbite shot", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                             width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window == nullptr) {
            std::cerr << "riverbite: cannot open an offscreen window: " << SDL_GetError() << "\n";
            return false;
        }
        context = SDL_GL_CreateContext(window);
        if (context == nullptr) {
            std::cerr << "riverbite: no OpenGL ES 3 context: " << SDL_GetError() << "\n";
            return false;
        }
        SDL_GL_MakeCurrent(window, context);
        return true;
    }

    // Also cleans up after an `open` that stopped half way, hence the null tests. The context goes
    // before its window, and SDL itself last.
    ~OffscreenContext() {
        if (context != nullptr) SDL_GL_DeleteContext(context);
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

int shoot(const ShotOptions& options) {
    // Render where there is no display at all, unless told otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engineLog().setEcho(false, true);
    // Declared before the renderer and the game: locals are destroyed in reverse order, so both
    // are gone before the context is.
    OffscreenContext gl;
    if (!gl.open(options.width, options.height)) return 2;

    std::unique_ptr<Renderer> renderer = makeGlRenderer();
    if (!renderer->init()) return 2;

    Game game(GameSetup{.dataDirectory = {}});
    game.start();
    Engine& engine = game.engine();
    engine.input().setScreenSize(options.width, options.height);
    if (options.scene != 0) engine.loadSceneNow(options.scene);

    // The window's own surface may not be the size asked for; draw into a framebuffer that is.
    GLuint framebuffer = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, options.width, options.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, options.width, options.height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // A size the driver cannot give storage for is caught here, before any frame is drawn.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::cerr << "riverbite: cannot make a " << options.width << "x" << options.height
                  << " framebuffer\n";
        return 2;
    }

    auto frame = [&] {
        engine.runFrame(1.0f / 60.0f);
        renderer->drawFrame(engine.scene(), options.width, options.height);
    };
    // One frame runs before the script, so its first command meets a scene that has already been
    // stepped.
    frame();
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::cerr << "riverbite: cannot read " << options.script << "\n";
            return 2;
        }
        Runner runner(game);
        std::string line;
        while (std::getline(in, line)) {
            // The "\r" makes an empty line of a file with Windows line endings count as blank too.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            nlohmann::json command;
            try {
                command = nlohmann::json::parse(line);
            } catch (const nlohmann::json::exception& e) {
                std::cerr << "riverbite: bad script line: " << e.what() << "\n";
                // A bad line gives up the picture, though the commands before it have run and
                // their replies are already printed.
                return 2;
            }
            // Replies go to standard output, one line per command, apart from the messages here,
            // which use standard error.
            std::cout << runner.execute(command).dump() << "\n";
        }
    }
    for (int i = 0; i < options.frames; ++i) frame();
    // Draws once more without moving time on, so with `--frames 0` the picture still shows what
    // the script changed. By default, and without a script, that makes 31 frames run and 32 drawn.
    renderer->drawFrame(engine.scene(), options.width, options.height);
    const std::vector<std::uint8_t> pixels = renderer->readPixels(options.width, options.height);
    // Four bytes a pixel with no padding between rows: a 1280-wide picture has rows of 5120 bytes.
    if (pixels.empty() || stbi_write_png(options.out.c_str(), options.width, options.height, 4,
                                         pixels.data(), options.width * 4) == 0) {
        std::cerr << "riverbite: cannot write " << options.out << "\n";
        return 2;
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
    ShotOptions options;
    if (!parse(argc, argv, options)) {
        usage();
        return 2;
    }
    try {
        return shoot(options);
    } catch (const std::exception& e) {
        std::cerr << "riverbite: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace rb
