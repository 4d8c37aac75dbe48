// The mipmaps the GL renderer makes itself: each level half the one before, its pixels the
// rounded average of the ones they cover, down to a single pixel on any shape of texture.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/Image.h"

namespace rb {
namespace {

Image greys(int width, int height, const std::vector<std::uint8_t>& values) {
    Image image{width, height, {}};
    for (const std::uint8_t v : values) image.rgba.insert(image.rgba.end(), {v, v, v, v});
    return image;
}

std::vector<std::uint8_t> reds(const Image& image) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) out.push_back(image.rgba[i]);
    return out;
}

TEST(Mipmaps, EachLevelAveragesThePixelsItCovers) {
    struct Case {
        const char* what;
        Image image;
        int width, height;
        std::vector<std::uint8_t> expected;
    };
    const Case cases[] = {
        {"two by two, rounded to nearest", greys(2, 2, {0, 1, 1, 1}), 1, 1, {1}},
        {"four by two keeps its columns apart",
         greys(4, 2, {0, 0, 200, 200, 0, 0, 200, 100}),
         2,
         1,
         {0, 175}},
        {"a single row halves its columns", greys(4, 1, {10, 30, 255, 255}), 2, 1, {20, 255}},
        {"a single column halves its rows", greys(1, 2, {0, 255}), 1, 1, {128}},
        {"an odd side rounds down", greys(3, 3, {4, 8, 99, 12, 16, 99, 99, 99, 99}), 1, 1, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Image half = halfSize(c.image);
        EXPECT_EQ(half.width, c.width);
        EXPECT_EQ(half.height, c.height);
        EXPECT_EQ(reds(half), c.expected);
    }
}

TEST(Mipmaps, TheChainEndsAtOnePixelOfTheAverage) {
    Image level = paintImage(16, 4, [](float, float, int x, int) {
        return x % 2 == 0 ? Vec4(1, 0, 0, 1) : Vec4(0, 0, 1, 0);
    });
    int levels = 1;
    while (level.width > 1 || level.height > 1) {
        level = halfSize(level);
        ++levels;
    }
    EXPECT_EQ(levels, 5);  // 16x4, 8x2, 4x1, 2x1, 1x1
    EXPECT_EQ(level.rgba, (std::vector<std::uint8_t>{128, 0, 128, 128}));
}

// The water reads a height and its slope from one texel: green is the height `step` pixels
// to the right, blue the one `step` rows on, wrapping round, as the texture repeats.
TEST(NeighbourHeights, EachPixelCarriesTheHeightsAcrossAndAlongBesideItsOwn) {
    const Image heights = greys(3, 2, {1, 2, 3, 4, 5, 6});
    const Image packed = withNeighbourHeights(heights, 1);
    ASSERT_EQ(packed.rgba.size(), heights.rgba.size());
    const std::vector<std::uint8_t> expected = {
        1, 2, 4, 255, 2, 3, 5, 255, 3, 1, 6, 255,  // the last column's across is the first
        4, 5, 1, 255, 5, 6, 2, 255, 6, 4, 3, 255,  // the last row's along is the first
    };
    EXPECT_EQ(packed.rgba, expected);
}

}  // namespace
}  // namespace rb
