// Any bytes as a run file: they read as a run or are refused with a RunError, never past the
// end of what was given; a run that reads writes back to the same bytes' meaning.
#include "replay/RunFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "replay/RunFrames.h"
#include "replay/RunTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    try {
        const rb::Run run = rb::runFromFileBytes(bytes);
        // What reads whole plays whole: every frame unpacks, and the run writes back the same.
        rb::RunFrameReader frames(run.frames, run.keys, run.start);
        rb::RunFrame frame;
        while (frames.next(frame)) {
        }
        rb::readTrack(run.track);
        if (rb::runFileBytes(rb::runFromFileBytes(rb::runFileBytes(run))) != rb::runFileBytes(run))
            std::abort();
    } catch (const rb::RunError&) {
    }
    return 0;
}
