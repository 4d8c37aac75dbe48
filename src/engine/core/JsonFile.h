// Reading the game's JSON data files, with errors that name the file and, for text that is not
// JSON, the line and column.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace rb {

// Throws std::runtime_error "FILE: cannot be read" or "FILE: line L column C: not valid JSON".
nlohmann::json readJsonFile(const std::filesystem::path& file);

}  // namespace rb
