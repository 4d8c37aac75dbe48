// Prepares, when the game is built, what the desktop game would otherwise make in its first
// frame: every texture of the texture library, painted, and the interface font's distance atlas
// (graphics/Prepared.h says where the game finds them):
//
//   riverbite_prepare FOLDER FONT.ttf
//
// It runs the game's own painters and the game's own font baker, so a prepared file is exactly
// what the game would have made.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "content/Content.h"
#include "graphics/Font.h"
#include "graphics/Prepared.h"
#include "graphics/TextureLibrary.h"

namespace {

bool write(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    const std::filesystem::path partial = file.string() + ".partial";
    std::FILE* out = std::fopen(partial.string().c_str(), "wb");
    if (out == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (std::fclose(out) != 0 || !written) return false;
    std::filesystem::rename(partial, file, ec);
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: riverbite_prepare FOLDER FONT.ttf\n");
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    const std::filesystem::path font(argv[2]);
    rb::content::install();
    int textures = 0;
    for (const std::string& name : rb::textureNames()) {
        const rb::Image image = rb::paintTexture(name);
        if (!write(rb::preparedTexturePath(folder, name), rb::imageFile(image))) {
            std::fprintf(stderr, "riverbite_prepare: cannot write the texture %s\n", name.c_str());
            return 1;
        }
        ++textures;
    }
    const std::unique_ptr<rb::Font> baked = rb::Font::bakeFile(font);
    if (!baked || !write(rb::preparedAtlasPath(folder, font), baked->atlasFile())) {
        std::fprintf(stderr, "riverbite_prepare: cannot bake %s\n", font.string().c_str());
        return 1;
    }
    std::printf("riverbite_prepare: %d textures and the atlas of %s in %s\n", textures,
                font.filename().string().c_str(), folder.string().c_str());
    return 0;
}
