// Reading the game's JSON data files, with errors that name the file and, for text that is not
// JSON, the line and column. Every data file the game reads goes through here, so the limits
// below hold for scenes, templates, the catalogue and the configuration alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rb {

// The largest data file the game reads; the biggest shipped scene is about 150 KB.
constexpr std::uintmax_t kMaxDataFileBytes = 8u << 20;
// How deep arrays and objects may nest in one JSON text; shipped scenes reach 13. The parser
// and everything that walks a parsed document recurse once per level, so the text is checked
// before it is parsed.
constexpr std::size_t kMaxJsonDepth = 128;

// The bytes of a data file (read as FileRead.h says). Throws std::runtime_error "NAME: cannot be
// read", "NAME: not a regular file" (a folder, a device, a pipe, a file of /proc or /sys) or
// "NAME: larger than 8 MB", NAME being what messages call the file (its path unless given).
std::string readDataFile(const std::filesystem::path& file, const std::string& name);
inline std::string readDataFile(const std::filesystem::path& file) {
    return readDataFile(file, file.string());
}

// Where `text` first nests deeper than `maxDepth` (a byte offset), or nothing.
std::optional<std::size_t> nestingTooDeepAt(std::string_view text,
                                            std::size_t maxDepth = kMaxJsonDepth);

// A text from a data file as a message shows it: a JSON string, escaped, so that it cannot break
// a log line or an answer, and cut after its first 80 bytes.
std::string quotedText(std::string_view text);

// "line L column C" of a byte offset, for messages.
std::string lineAndColumn(std::string_view text, std::size_t byte);

// Parses one JSON text read from `source`. Throws std::runtime_error "SOURCE: line L column C:
// not valid JSON", "SOURCE: line L column C: nested deeper than 128 levels" or "SOURCE: a number
// out of range" (beyond any double).
nlohmann::json parseJsonText(const std::string& text, const std::string& source);

// readDataFile, then parseJsonText.
nlohmann::json readJsonFile(const std::filesystem::path& file, const std::string& name);
inline nlohmann::json readJsonFile(const std::filesystem::path& file) {
    return readJsonFile(file, file.string());
}

}  // namespace rb
