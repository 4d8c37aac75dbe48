#include "frontend/OutboundLinks.h"

#include <cstdio>
#include <utility>

#include "hub/Engine.h"
#include "services/GameConfig.h"
#include "services/SystemLinks.h"

namespace rb {
namespace {

// A link setting's value; empty when the configuration leaves it unset.
std::string linkSetting(const Engine& engine, const std::string& name) {
    const auto& links = engine.config().links;
    const auto it = links.find(name);
    return it == links.end() ? std::string() : it->second;
}

// A store address from its form and a value; empty when either is unset, so that the opener,
// handed nothing to open, says the page is not there instead of opening the store's front page.
std::string storeAddress(const Engine& engine, const std::string& form, const std::string& value) {
    const std::string prefix = linkSetting(engine, form);
    const std::string setting = linkSetting(engine, value);
    return prefix.empty() || setting.empty() ? std::string() : prefix + escapeForAddress(setting);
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
    engine.links().open(storeAddress(engine, "storeDetailsPage", appIdSetting));
}

void openPublisherSearch(Engine& engine) {
    engine.links().open(storeAddress(engine, "storePublisherSearch", "publisherName"));
}

void openWebPage(Engine& engine, const std::string& addressSetting) {
    engine.links().open(linkSetting(engine, addressSetting));
}

void routeStoreLinks(SystemLinks& links, const GameConfig& config) {
    for (const auto& [storeForm, webForm] :
         {std::pair{"storeDetailsPage", "storeWebDetailsPage"},
          std::pair{"storePublisherSearch", "storeWebPublisherSearch"}}) {
        const auto store = config.links.find(storeForm);
        const auto web = config.links.find(webForm);
        if (store == config.links.end() || web == config.links.end()) continue;
        if (store->second.empty() || web->second.empty()) continue;
        links.addStoreWebPage(store->second, web->second);
    }
}

}  // namespace rb
