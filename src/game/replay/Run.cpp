/*
 * Answers questions about a run from its recorded data: the mode from its start flags, the length
 * by unpacking its frames.
 */
#include "replay/Run.h"

#include "replay/RunFrames.h"

#ifndef RIVERBITE_GAME_VERSION
#define RIVERBITE_GAME_VERSION "development"
#endif

namespace rb {

const char* gameVersion() { return RIVERBITE_GAME_VERSION; }

int Run::mode() const {
    const std::vector<GameFlag>& flags = gameFlags();
    for (std::size_t i = 0; i < flags.size() && i < start.flags.size(); ++i) {
        if (std::string(flags[i].name) != "selectcrocodiletexture") continue;
        if (const int* mode = std::get_if<int>(&start.flags[i])) return *mode;
    }
    // The flag is missing or not an int; GameRuns keeps no best run for a negative mode.
    return -1;
}

double Run::realSeconds() const {
    double seconds = 0.0;
    RunFrameReader reader(frames, keys, start);
    RunFrame frame;
    while (reader.next(frame)) seconds += frame.seconds;
    return seconds;
}

}  // namespace rb
