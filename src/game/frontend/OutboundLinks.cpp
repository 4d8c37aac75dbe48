#include "frontend/OutboundLinks.h"

#include <cstdio>

#include "base/StepFailure.h"
#include "hub/Engine.h"

namespace rb {
namespace {

const std::string& linkSetting(const Engine& engine, const std::string& name) {
    const auto& links = engine.config().links;
    const auto it = links.find(name);
    if (it == links.end() || it->second.empty()) failStep("no link setting \"" + name + "\"");
    return it->second;
}

}  // namespace

std::string escapeForAddress(const std::string& value) {
    std::string out;
    for (const unsigned char c : value) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            out += escaped;
        }
    }
    return out;
}

void openStoreDetails(Engine& engine, const std::string& appIdSetting) {
    engine.links().open(linkSetting(engine, "storeDetailsPage") +
                        escapeForAddress(linkSetting(engine, appIdSetting)));
}

void openPublisherSearch(Engine& engine) {
    engine.links().open(linkSetting(engine, "storePublisherSearch") +
                        escapeForAddress(linkSetting(engine, "publisherName")));
}

void openWebPage(Engine& engine, const std::string& addressSetting) {
    engine.links().open(linkSetting(engine, addressSetting));
}

}  // namespace rb
