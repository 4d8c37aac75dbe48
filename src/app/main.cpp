// riverbite: the game's command line.
//   riverbite                 play in a window
//   riverbite sim [FILE]      run a scenario script headless (standard input without FILE)
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "app/Game.h"
#include "app/Runner.h"
#include "platform/Log.h"

namespace {

void usage() {
    std::cerr << "usage: riverbite            play the game in a window\n"
                 "       riverbite sim [FILE]  run a scenario of JSON commands, one per line\n";
}

int simulate(const char* file) {
    // The answers are the only thing on standard output; game lines are read with "state".
    rb::engineLog().setEcho(false, true);
    try {
        rb::Game game;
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

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "sim") == 0) {
        if (argc > 3) {
            usage();
            return 2;
        }
        return simulate(argc == 3 ? argv[2] : nullptr);
    }
    if (argc >= 2) {
        usage();
        return 2;
    }
    std::cerr << "riverbite: this build has no window yet; try `riverbite sim`\n";
    return 2;
}
