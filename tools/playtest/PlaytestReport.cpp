// How the levels play for someone who never finds the nitro button: the simple hunter of the
// playthrough test plays every level by touch, on a phone held sideways, without nitro, and
// prints one summary line a level. docs/playtest.md is written from these lines. With
// --screen the hunter that sees only the screen (the prey pointer and the prey in view) plays
// instead; with --thumb the thumb-limited one (ThumbHunter.h, always with nitro) on a phone
// held upright, the same phone turned, or a desktop window by keys.
//
//   build/native/tests/riverbite_playtest [--nitro] [--screen] [LEVEL...]
//   build/native/tests/riverbite_playtest --thumb upright|turned|desktop [LEVEL...]
//
// A report, not a test: nothing here passes or fails, a level that is not won says so.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "e2e/HuntingBot.h"
#include "e2e/ScreenHunter.h"
#include "e2e/ThumbHunter.h"

int main(int argc, char** argv) {
    using namespace rb::test;
    HuntStyle style{.nitro = false, .timeLimitSeconds = 240.0};
    bool screenOnly = false;
    const HuntScreen* thumb = nullptr;
    std::vector<int> levels;
    const auto usage = [] {
        std::cerr << "usage: riverbite_playtest [--nitro] [--screen] [LEVEL...]\n"
                     "       riverbite_playtest --thumb upright|turned|desktop [LEVEL...]"
                     "  (levels 1 to 12)\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--nitro") {
            style.nitro = true;
        } else if (arg == "--screen") {
            screenOnly = true;
        } else if (arg == "--thumb" && i + 1 < argc) {
            const std::string hold = argv[++i];
            thumb = hold == "upright"   ? &kPhoneUpright
                    : hold == "turned"  ? &kPhoneTurned
                    : hold == "desktop" ? &kDesktopWindow
                                        : nullptr;
            if (thumb == nullptr) return usage();
        } else if (const int level = std::atoi(arg.c_str()); level >= 1 && level <= 12) {
            levels.push_back(level);
        } else {
            return usage();
        }
    }
    if (levels.empty()) {
        for (int level = 1; level <= 12; ++level) levels.push_back(level);
    }
    for (const int level : levels) {
        RunnerFixture run;
        Player player(run, {"PhoneLandscape", 844, 390});
        if (thumb != nullptr) {
            ThumbHunter hunter(player, *thumb);
            run(R"({"do":"load","scene":)" + std::to_string(level) + "}");
            std::cout << hunter.hunt(level, style.timeLimitSeconds).summary() << std::endl;
            continue;
        }
        run(R"({"do":"load","scene":)" + std::to_string(level) + "}");
        if (screenOnly) {
            std::cout
                << ScreenHunter(player, style.nitro).hunt(level, style.timeLimitSeconds).summary()
                << std::endl;
        } else {
            std::cout << HuntingBot(player, style).hunt(level).summary() << std::endl;
        }
    }
    return 0;
}
