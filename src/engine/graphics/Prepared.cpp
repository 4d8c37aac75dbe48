/*
 * Finds the prepared folder, names the files in it, and turns images into file bytes and back. The
 * folder in use is one process-wide path behind a mutex, empty until usePrepared() sets it;
 * defaultPreparedFolder() only suggests one. Reading accepts only what imageFile() could have
 * written within the size limit.
 */
#include "graphics/Prepared.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace rb {
namespace {

// The header is a line of text ended by a NUL byte: the file is plainly binary to any tool that
// looks (a packaging check reads a text header over raw pixels as text in a foreign encoding).
constexpr const char* kImageKind = "riverbite image 2";

std::mutex& folderLock() {
    static std::mutex lock;
    return lock;
}

std::filesystem::path& folderInUse() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

std::filesystem::path defaultPreparedFolder() {
    // A variable set to nothing counts as unset.
    if (const char* dir = std::getenv("RIVERBITE_PREPARED"); dir != nullptr && *dir != '\0') {
        return dir;
    }
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && program.has_parent_path()) {
        // With the program at /usr/bin/game this gives /usr/share/riverbite/prepared.
        std::filesystem::path installed =
            program.parent_path().parent_path() / "share" / "riverbite" / "prepared";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
#ifdef RIVERBITE_PREPARED_DIR
    return RIVERBITE_PREPARED_DIR;
#else
    return {};
#endif
}

void usePrepared(const std::filesystem::path& folder) {
    const std::lock_guard<std::mutex> guard(folderLock());
    folderInUse() = folder;
}

std::filesystem::path preparedFolder() {
    const std::lock_guard<std::mutex> guard(folderLock());
    // Returns a copy, made before the guard lets go, so a later usePrepared() cannot change it
    // under the caller.
    return folderInUse();
}

std::filesystem::path preparedTexturePath(const std::filesystem::path& folder,
                                          const std::string& name) {
    return folder / "textures" / (name + ".image");
}

std::filesystem::path preparedAtlasPath(const std::filesystem::path& folder,
                                        const std::filesystem::path& font) {
    // Only the font's file name counts: a/Sans.ttf becomes fonts/Sans.atlas.
    return folder / "fonts" / std::filesystem::path(font.filename()).replace_extension(".atlas");
}

std::string imageFile(const Image& image) {
    char header[64];
    std::snprintf(header, sizeof(header), "%s %d %d", kImageKind, image.width, image.height);
    std::string bytes(header);
    bytes.push_back('\0');
    bytes.append(reinterpret_cast<const char*>(image.rgba.data()), image.rgba.size());
    return bytes;
}

std::optional<Image> imageFromFile(const std::string& bytes) {
    const std::size_t end = bytes.find('\0');
    // The writer's buffer holds 64 bytes with its NUL, so a longer header is not ours.
    if (end == std::string::npos || end > 63) return std::nullopt;
    char kind[64] = {0};
    int width = 0;
    int height = 0;
    const std::string header = bytes.substr(0, end);
    // A 64 by 32 image has the header "riverbite image 2 64 32"; kind reads "2" and must rebuild
    // kImageKind, so another number there is refused. The side limits also keep the byte count
    // below small.
    if (std::sscanf(header.c_str(), "riverbite image %63s %d %d", kind, &width, &height) != 3 ||
        std::string("riverbite image ") + kind != kImageKind || width <= 0 || height <= 0 ||
        width > kLargestPreparedSide || height > kLargestPreparedSide)
        return std::nullopt;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // Four bytes a pixel, exactly: a 2 x 2 image needs 16 after the NUL, and a cut-off or overlong
    // file is refused.
    if (bytes.size() - end - 1 != pixels * 4) return std::nullopt;
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(bytes.begin() + static_cast<std::ptrdiff_t>(end) + 1, bytes.end());
    return image;
}

}  // namespace rb
