// How the levels play for someone who never finds the nitro button: the simple hunter of the
// playthrough test plays every level by touch, on a phone held sideways, without nitro, and
// prints one summary line a level. docs/playtest.md is written from these lines.
//
//   build/native/tests/riverbite_playtest [--nitro] [LEVEL...]
//
// A report, not a test: nothing here passes or fails, a level that is not won says so.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/HuntingBot.h"

int main(int argc, char** argv) {
    using namespace rb::test;
    HuntStyle style{.nitro = false, .timeLimitSeconds = 240.0};
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--nitro") {
            style.nitro = true;
        } else if (const int level = std::atoi(arg.c_str()); level >= 1 && level <= 12) {
            levels.push_back(level);
        } else {
            std::cerr << "usage: riverbite_playtest [--nitro] [LEVEL...]  (levels 1 to 12)\n";
            return 2;
        }
    }
    if (levels.empty()) {
        for (int level = 1; level <= 12; ++level) levels.push_back(level);
    }
    for (const int level : levels) {
        RunnerFixture run;
        Player player(run, {"PhoneLandscape", 844, 390});
        run(R"({"do":"load","scene":)" + std::to_string(level) + "}");
        std::cout << HuntingBot(player, style).hunt(level).summary() << std::endl;
    }
    return 0;
}
