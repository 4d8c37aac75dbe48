// Reading a whole file into memory with the C library alone. The game reads its data files
// once each, whole, so it needs no streams; and the browser build stays small without them.
//
// Whatever sits at the path, reading costs at most what the caller allows: only a regular file of
// a disk's file system is read (never a folder, a pipe, a device, nor a "file" of /proc or /sys,
// which may be endless whatever its size says), it is opened without waiting, so a pipe swapped
// in after the first look cannot block, what was opened is checked again on its descriptor, and
// no more than the limit is read, however large the file says it is or grows while being read.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace rb {

enum class FileReadProblem { None, CannotOpen, NotRegularFile, TooLarge, CannotRead };

// Reads `file` into `bytes` (left empty on a problem); TooLarge when it holds more than
// `maxBytes`.
FileReadProblem readFileInto(const std::filesystem::path& file, std::size_t maxBytes,
                             std::string& bytes);

// The bytes of `file`, or nothing on any problem.
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace rb
