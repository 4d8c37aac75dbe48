// Any text as a settings file: it parses to keys and values or is refused with a reason that is
// itself text (it goes into a log line), and what the store would write of the keys it kept
// reads back clean as the same keys: the store never sets aside a file it wrote itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "services/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    const auto values = rb::parseSettingsText(text, &problem);
    // Throws on bytes that are not UTF-8, which a log line or an answer could not carry.
    (void)nlohmann::json(problem).dump();
    std::string again;
    if (rb::parseSettingsText(rb::settingsText(values), &again) != values || !again.empty()) {
        std::abort();
    }
    return 0;
}
