// What the build prepares ahead of the game, so that the desktop game's first frame need not
// make it: the interface font's distance atlas and every painted texture, in a folder of their
// own (tools/prepare writes it; docs/rendering.md). A host that wants them says so once, with
// usePrepared(); from then on the font and the texture library read a prepared file where one
// is there and reads back whole, and make the thing themselves otherwise, as they always did.
// Nothing else changes: a prepared texture is the very image its painter makes.
//
// The folder: RIVERBITE_PREPARED; else, for an installed game, share/riverbite/prepared beside
// the program's bin folder; else the one the build writes (build/native/prepared).
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "graphics/Image.h"

namespace rb {

std::filesystem::path defaultPreparedFolder();

// From now on (for the whole process) prepared files are looked for in `folder`; an empty path
// stops it.
void usePrepared(const std::filesystem::path& folder);
std::filesystem::path preparedFolder();

// Where a prepared texture and a prepared font atlas sit in a prepared folder.
std::filesystem::path preparedTexturePath(const std::filesystem::path& folder,
                                          const std::string& name);
std::filesystem::path preparedAtlasPath(const std::filesystem::path& folder,
                                        const std::filesystem::path& font);

// The largest prepared image: a side of 4096 pixels, as the GL ES 3 minimum allows; a larger
// file is not read.
constexpr int kLargestPreparedSide = 4096;
constexpr std::size_t kMaxPreparedImageBytes =
    64 + std::size_t{4} * kLargestPreparedSide * kLargestPreparedSide;

// An image as a prepared file: a header naming the kind and the size, ended by a NUL byte, then
// the pixels; and back, nothing for bytes that are not a whole image of that kind.
std::string imageFile(const Image& image);
std::optional<Image> imageFromFile(const std::string& bytes);

}  // namespace rb
