// Bakes the interface font's signed-distance atlas ahead of time, so the game reads it instead
// of baking it when it starts (render/Font.h):
//
//   riverbite_bake_font FONT.ttf [ATLAS]     (ATLAS defaults to FONT.atlas beside the font)
//
// The browser build runs it on the font it ships (under node, as the build's own WebAssembly),
// so the atlas always comes from the same baking code as the game's.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "graphics/Font.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: riverbite_bake_font FONT.ttf [ATLAS]\n");
        return 2;
    }
    const std::filesystem::path font(argv[1]);
    const std::filesystem::path atlas =
        argc == 3 ? std::filesystem::path(argv[2]) : rb::Font::atlasPath(font);
    const std::unique_ptr<rb::Font> baked = rb::Font::bakeFile(font);
    if (!baked) {
        std::fprintf(stderr, "riverbite_bake_font: cannot bake %s\n", font.string().c_str());
        return 1;
    }
    const std::string bytes = baked->atlasFile();
    std::FILE* out = std::fopen(atlas.string().c_str(), "wb");
    const bool written =
        out != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    if (out != nullptr && std::fclose(out) != 0) return 1;
    if (!written) {
        std::fprintf(stderr, "riverbite_bake_font: cannot write %s\n", atlas.string().c_str());
        return 1;
    }
    std::printf("%s: %zu bytes, %d x %d atlas\n", atlas.string().c_str(), bytes.size(),
                baked->atlas().width, baked->atlas().height);
    return 0;
}
