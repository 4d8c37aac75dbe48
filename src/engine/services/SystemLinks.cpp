#include "services/SystemLinks.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace rb {

std::string addressScheme(const std::string& address) {
    const std::size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return std::isalpha(static_cast<unsigned char>(scheme[0])) ? scheme : std::string();
}

std::string quotedAddress(const std::string& address) {
    return nlohmann::json(address).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

bool SystemLinks::allowed(const std::string& address) const {
    for (const char c : address) {
        // Printable ASCII only: no spaces or controls, nothing an opener might read otherwise.
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    }
    const std::string scheme = addressScheme(address);
    return scheme == "http" || scheme == "https" || scheme == kStoreScheme;
}

void SystemLinks::open(const std::string& address) {
    if (!allowed(address)) {
        engineLog().warn("not opening " + quotedAddress(address) +
                         ": only http, https and store links are opened");
        return;
    }
    engineLog().note("opening " + quotedAddress(address));
    if (platform_ != nullptr) platform_->open(address);
}

}  // namespace rb
