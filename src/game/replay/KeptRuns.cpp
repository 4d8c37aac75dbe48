/*
 * Reads, unpacks and replaces best runs through one map of entries. entry() does the file reading
 * for the other methods, find() and track() answer from what it left there, and keep() renews the
 * file and the entry together.
 */
#include "replay/KeptRuns.h"

#include <system_error>

#include "base/FileWrite.h"
#include "base/Log.h"
#include "replay/Bytes.h"
#include "replay/RunFile.h"

namespace rb {

KeptRuns::KeptRuns(const std::filesystem::path& dataFolder)
    : folder_(dataFolder.empty() ? std::filesystem::path() : dataFolder / "runs") {}

std::filesystem::path KeptRuns::fileOf(int slot) const {
    return folder_ / ("best-" + std::to_string(slot) + ".run");
}

KeptRuns::Entry& KeptRuns::entry(int slot) {
    // The entry is added even when no file turns up, so the disk is asked once for a slot until
    // forgetEmptySlots() drops the empty ones.
    const auto [it, added] = entries_.try_emplace(slot);
    if (!added || folder_.empty()) return it->second;
    const std::filesystem::path file = fileOf(slot);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return it->second;
    try {
        it->second.run = readRun(file.string());
    } catch (const RunError& e) {
        engineLog().warn(std::string("best run left aside: ") + e.what());
    }
    return it->second;
}

const Run* KeptRuns::find(int slot) {
    Entry& e = entry(slot);
    return e.run ? &*e.run : nullptr;
}

const std::vector<TrackPoint>* KeptRuns::track(int slot) {
    Entry& e = entry(slot);
    if (!e.run) return nullptr;
    if (!e.track) {
        try {
            e.track = readTrack(e.run->track);
        } catch (const DamagedRun&) {
            e.track.emplace();  // read whole when the run was; kept empty rather than read again
        }
    }
    return &*e.track;
}

bool KeptRuns::keep(int slot, Run run, std::string& error) {
    Entry& e = entry(slot);
    bool written = true;
    if (!folder_.empty()) {
        const std::vector<std::uint8_t> bytes = runFileBytes(run);
        std::error_code ec;
        std::filesystem::create_directories(folder_, ec);
        written = writeFileWhole(
            fileOf(slot),
            std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
        if (written) written_.push_back(fileOf(slot));
    }
    e.run = std::move(run);
    // The unpacked track belonged to the replaced run; the next track() unpacks the new one. A
    // vector pointer handed out earlier ends here.
    e.track.reset();
    return written;
}

}  // namespace rb
