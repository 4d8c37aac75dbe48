// The game's configuration: values the game ships with (assets/config.json), not the player's
// settings.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace rb {

struct GameConfig {
    std::string adUnitId;
    // Link settings by name ("ownAppId", "publisherName", "socialPage", ...).
    std::map<std::string, std::string> links;
    // Reads assets/config.json; throws std::runtime_error naming the file and the reason.
    static GameConfig load(const std::filesystem::path& file);
};

}  // namespace rb
