// What the build prepares ahead of the game: a prepared texture is read back exactly, a file that
// is not a whole image is never used, and the library reads prepared files only once a host
// asks it to, painting as before otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "graphics/Prepared.h"
#include "graphics/TextureLibrary.h"
#include "support/EngineOnlyFixture.h"

namespace rb {
namespace {

using namespace std::string_literals;

// Neighbouring pixels differ in colour and in alpha, and width differs from height, so swapped
// sides, shifted pixels or a lost alpha would show in a comparison.
Image checkerboard() {
    return paintImage(8, 4, [](float, float, int x, int y) {
        return (x + y) % 2 == 0 ? Vec4(1, 0, 0, 1) : Vec4(0, 0, 1, 0.5f);
    });
}

// Binary mode and the explicit length carry NUL bytes through unchanged. The assertion returns
// from this helper alone, so the calling test still runs on after a failed open.
void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

TEST(PreparedFiles, AnImageReadsBackExactlyAndAnythingElseIsRefused) {
    const Image image = checkerboard();
    const std::string file = imageFile(image);
    const std::optional<Image> back = imageFromFile(file);
    // Stops the test here, since the lines below dereference the optional.
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->width, 8);
    EXPECT_EQ(back->height, 4);
    EXPECT_EQ(back->rgba, image.rgba);

    // The s suffix keeps the NUL inside each literal, where a plain C string would end at it.
    // "Another kind" swaps only the header and keeps the bytes after the first NUL. The absurd
    // size asks for 10,000,000,000 pixels, more than 32 bits can count.
    const struct {
        const char* what;
        std::string bytes;
    } refused[] = {
        {"cut short", file.substr(0, file.size() - 1)},
        {"a byte too many", file + "x"},
        {"another kind", "riverbite image 1 8 4\0"s + file.substr(file.find('\0') + 1)},
        {"no size", "riverbite image 2\0"s},
        {"an absurd size", "riverbite image 2 100000 100000\0"s},
        {"a negative size", "riverbite image 2 -8 4\0"s},
        {"empty", ""},
    };
    for (const auto& c : refused) EXPECT_FALSE(imageFromFile(c.bytes).has_value()) << c.what;
}

TEST(PreparedFiles, TheLibraryReadsAPreparedTextureOnlyWhenTheHostUsesThem) {
    const std::filesystem::path folder = test::makeTempDirectory("riverbite-prepared");
    const Image prepared = checkerboard();
    write(preparedTexturePath(folder, "white"), imageFile(prepared));
    // The header announces 8 by 4 pixels, but only three bytes follow it.
    write(preparedTexturePath(folder, "shadow_blob"), "riverbite image 2 8 4\0cut"s);
    // Taken before the folder is set, so it holds the painted version to compare with at the end.
    const Image painted = paintTexture("white");

    usePrepared(folder);
    EXPECT_EQ(paintTexture("white").rgba, prepared.rgba) << "read as prepared";
    EXPECT_EQ(paintTexture("shadow_blob").rgba, paintShadowBlob().rgba)
        << "a prepared file that is not whole is painted instead";
    // The folder set above outlasts a single call, so it is reset here, before the files are
    // removed.
    usePrepared({});
    EXPECT_EQ(paintTexture("white").rgba, painted.rgba) << "painted once more";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace rb
