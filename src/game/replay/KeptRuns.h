// The best run of every mode and level: the run of the best time, kept as a file of its own in
// the data folder (runs/best-<slot>.run, by the progress slot 12 x mode + scene), written as
// safely as the settings (core/FileWrite.h). In the browser the data folder is the one kept in
// IndexedDB beside the settings, so the runs go wherever the settings go, under the same notice
// when they cannot. The settings file itself only ever holds numbers: a best time, never a run.
//
// A damaged best-run file, or one that is not a run at all, is left where it is and treated as
// absent, with one warning; the next best run of its slot replaces it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "replay/Run.h"
#include "replay/RunTrack.h"

namespace rb {

class KeptRuns {
public:
    // An empty folder keeps the runs in memory only.
    explicit KeptRuns(const std::filesystem::path& dataFolder);

    // The best run of a progress slot, read on first use; null when it has none or its file
    // cannot be read.
    const Run* find(int slot);
    // Its track, unpacked once, for the ghost; null without a run.
    const std::vector<TrackPoint>* track(int slot);

    // Keeps `run` as the slot's best. False, with `error` saying why, when the file could not be
    // written; the run is then kept for this visit all the same.
    bool keep(int slot, Run run, std::string& error);

    // The folder was filled after the game began (the browser reads its storage meanwhile): a
    // slot asked for before then and found empty is looked for again.
    void forgetEmptySlots() {
        std::erase_if(entries_, [](const auto& entry) { return !entry.second.run; });
    }

    // The files written since the last call, for the browser to copy to its storage.
    std::vector<std::filesystem::path> takeWritten() { return std::exchange(written_, {}); }
    std::filesystem::path fileOf(int slot) const;

private:
    struct Entry {
        std::optional<Run> run;
        std::optional<std::vector<TrackPoint>> track;
    };
    Entry& entry(int slot);

    std::filesystem::path folder_;
    std::map<int, Entry> entries_;
    std::vector<std::filesystem::path> written_;
};

}  // namespace rb
