// riverbite: the game's command line.
//   riverbite [--scene N] [--seconds T]  play in a window
//   riverbite sim [FILE]      run a scenario script headless (standard input without FILE)
//   riverbite shot ...        render a scene offscreen into a PNG (src/hosts/shot/ScreenshotMode.h)
//   riverbite replay FILE     play a recorded run back in a window
//   riverbite --help | --version
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <string>

#include "CommandLine.h"
#include "base/Log.h"
#include "desktop/DesktopHost.h"
#include "desktop/DesktopLinks.h"
#include "replay/RunFile.h"
#include "riverbite/Game.h"
#include "runner/Runner.h"
#include "shot/ScreenshotMode.h"

namespace {

void usage(std::ostream& out = std::cerr) {
    out << "usage: riverbite [--scene N] [--seconds T]  play the game in a window\n"
           "       riverbite sim [FILE]  run a scenario of JSON commands, one per line\n"
           "       riverbite shot --scene N [--frames K] [--script FILE] --out FILE.png "
           "[--size WxH] [--timing]\n"
           "                             render a scene offscreen into a PNG\n"
           "       riverbite replay FILE  play a recorded run back in the window; a tap or a key "
           "ends it\n"
           "       riverbite --help | --version\n"
           "\n"
           "keys: arrows or W A S D steer, Space or Shift nitro (it takes hold the next time\n"
           "      the crocodile sets off), Escape or P pause and resume; in the menus the\n"
           "      arrows move the focus, Enter presses and Escape goes back\n"
           "gamepad: left stick or d-pad steers, South nitro, Start pause, East back\n";
}

int simulate(const char* file) {
    // The answers are the only thing on standard output; game lines are read with "state".
    rb::engineLog().setEcho(false, true);
    try {
        rb::DesktopLinks systemOpener;
        rb::Game game(rb::GameSetup{.platformLinks = &systemOpener});
        // The desktop program's game, which can close itself: its menu has Quit.
        game.engine().input().setHostCanQuit(true);
        game.start();
        rb::Runner runner(game);
        if (file == nullptr) return runner.run(std::cin, std::cout);
        std::ifstream in(file);
        if (!in) {
            std::cerr << "riverbite: cannot read " << file << "\n";
            return 2;
        }
        return runner.run(in, std::cout);
    } catch (const std::exception& e) {
        std::cerr << "riverbite: " << e.what() << "\n";
        return 2;
    }
}

// riverbite [--scene N] [--seconds T]: the window, optionally starting in scene N and closing
// by itself after T seconds (a smoke run).
int play(int argc, char** argv) {
    rb::DesktopOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag != "--scene" && flag != "--seconds") {
            rb::commandLineError("unknown option \"" + flag + "\"");
            usage();
            return 2;
        }
        if (i + 1 >= argc) {
            rb::commandLineError(flag + " needs a value");
            usage();
            return 2;
        }
        const std::string value = argv[++i];
        const auto scene = rb::wholeNumberArgument(value);
        const auto seconds = rb::numberArgument(value);
        if (flag == "--scene" &&
            (!scene || *scene < 0 || *scene > std::numeric_limits<int>::max())) {
            rb::commandLineError("--scene takes a scene number, not \"" + value + "\"");
            return 2;
        }
        if (flag == "--seconds" && (!seconds || *seconds < 0.0)) {
            rb::commandLineError("--seconds takes a number of seconds, not \"" + value + "\"");
            return 2;
        }
        if (flag == "--scene") options.scene = static_cast<int>(*scene);
        if (flag == "--seconds") options.quitAfterSeconds = *seconds;
    }
    return rb::runDesktop(options);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        usage(std::cout);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "riverbite " << RIVERBITE_VERSION << "\n";
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "shot") == 0)
        return rb::screenshotCommand(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) {
        if (argc > 3) {
            rb::commandLineError("sim takes one script file at most");
            usage();
            return 2;
        }
        return simulate(argc == 3 ? argv[2] : nullptr);
    }
    if (argc >= 2 && std::strcmp(argv[1], "replay") == 0) {
        if (argc != 3) {
            usage();
            return 2;
        }
        // A file that is no run is refused before any window opens.
        try {
            rb::readRun(argv[2]);
        } catch (const rb::RunError& e) {
            std::cerr << "riverbite: " << e.what() << "\n";
            return 1;
        }
        rb::DesktopOptions options;
        options.replayFile = argv[2];
        return rb::runDesktop(options);
    }
    return play(argc, argv);
}
