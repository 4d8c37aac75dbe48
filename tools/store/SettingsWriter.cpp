// A stand-in for a running copy of the game that does nothing but save settings, for the crash
// and two-copies tests (tests/store/store_crash.py): it saves COUNT times, one key a save, and
// prints "KEY VALUE" only once that save has returned, so every printed line is a value the
// store acknowledged.
//
//   riverbite_settings_writer FILE PREFIX COUNT START [SPREAD]
//   key of save i: PREFIX + (i % SPREAD) (SPREAD 0: PREFIX + i); value: START + i
//   Keys starting "PP" keep the larger value, as the game's progress keys do.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/Log.h"
#include "services/SettingsStore.h"

int main(int argc, char** argv) {
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: %s FILE PREFIX COUNT START [SPREAD]\n", argv[0]);
        return 2;
    }
    rb::engineLog().setEcho(false, true);
    const std::string prefix = argv[2];
    const long count = std::strtol(argv[3], nullptr, 10);
    const long start = std::strtol(argv[4], nullptr, 10);
    const long spread = argc == 6 ? std::strtol(argv[5], nullptr, 10) : 0;
    rb::SettingsStore store(argv[1]);
    store.keepLargerOf([](const std::string& key) { return key.rfind("PP", 0) == 0; });
    for (long i = 0; i < count; ++i) {
        const std::string key = prefix + std::to_string(spread > 0 ? i % spread : i);
        const int value = static_cast<int>(start + i);
        store.setInt(key, value);
        // While the other copy holds the lock the save waits a moment and gives up; the game
        // tries again at the end of a later frame, this writer at once.
        while (!store.flush()) {
            if (!store.saveError().empty()) {
                std::fprintf(stderr, "save failed: %s\n", store.saveError().c_str());
                return 1;
            }
        }
        std::printf("%s %d\n", key.c_str(), value);
        std::fflush(stdout);
    }
    return 0;
}
