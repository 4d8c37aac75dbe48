// Writing a file so that it is always either the old one or the new one, never half of either:
// the new bytes go to a temporary file of their own (created exclusively, never through a link
// planted at its name), are synced to the disk, and the temporary is renamed over the file,
// whose folder is then synced so the rename lasts too. A write that fails leaves the old file
// as it was and removes the temporary.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rb {

// False, with `error` saying why, when the file could not be written.
bool writeFileWhole(const std::filesystem::path& file, std::string_view bytes, std::string& error);

// The text of an errno value, as the messages of failed saves quote it.
std::string errnoText(int error);

}  // namespace rb
