// Any text as a settings file: it parses to keys and values or is refused with a reason that is
// itself text (it goes into a log line).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "services/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        rb::parseSettingsText(text);
    } catch (const std::runtime_error& e) {
        // Throws on bytes that are not UTF-8, which a log line or an answer could not carry.
        (void)nlohmann::json(e.what()).dump();
    }
    return 0;
}
