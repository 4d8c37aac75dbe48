/*
 * Reads the configuration from JSON, where a missing identifier or link table simply stays empty.
 */
#include "services/GameConfig.h"

#include <stdexcept>

#include "base/JsonFile.h"

namespace rb {

GameConfig GameConfig::load(const std::filesystem::path& file) {
    const nlohmann::json data = readJsonFile(file);
    GameConfig config;
    try {
        config.adUnitId = data.value("adUnitId", std::string());
        const nlohmann::json links = data.value("links", nlohmann::json::object());
        for (const auto& [name, value] : links.items()) {
            // A link that is not a string throws here, and the catch below adds the file's name.
            config.links[name] = value.get<std::string>();
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
    return config;
}

}  // namespace rb
