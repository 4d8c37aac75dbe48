// Reading a whole file into memory with the C library alone. The game reads its data files
// once each, whole, so it needs no streams; and the browser build stays small without them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace rb {

// The bytes of `file`, or nothing when it cannot be opened or read to the end.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

}  // namespace rb
