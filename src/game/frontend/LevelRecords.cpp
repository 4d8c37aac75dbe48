/*
 * Fills the record labels once at start, pairing list entry 0 with slot 1, so slots run one ahead
 * of entries.
 */
#include "frontend/LevelRecords.h"

#include "hub/Engine.h"
#include "settings/BestRuns.h"
#include "ui/Label.h"

namespace rb {

void LevelRecords::start() {
    const SettingsStore& settings = engine().settings();
    for (std::size_t entry = 0; entry < Records.size(); ++entry) {
        const int slot = static_cast<int>(entry) + 1;
        needComponent<Label>(*Records[entry], "Label").text = bestRunText(bestRun(settings, slot));
    }
}

}  // namespace rb
