/*
 * Makes and reworks pictures held as rows of four-byte pixels, where pixel (x, y) starts at byte
 * (y * width + x) * 4. The functions that take a picture leave it alone and return a new one, so
 * their reads never meet half-written results. They differ at the borders: the height map wraps
 * round, while the halving repeats the last row or column.
 */
#include "graphics/Image.h"

#include <algorithm>
#include <cmath>

namespace rb {
namespace {

// Rounds to the nearest step rather than down, so 0.5 becomes 128 and 1.0 becomes 255.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Image withNeighbourHeights(const Image& image, int step) {
    Image out = image;
    if (image.width <= 0 || image.height <= 0) return out;
    // The remainder of a negative number is negative in C++, so the width is added before a second
    // remainder: x = -1 in a picture 4 wide gives -1 + 4 = 3, the last column.
    const auto red = [&image](int x, int y) {
        const int wx = ((x % image.width) + image.width) % image.width;
        const int wy = ((y % image.height) + image.height) % image.height;
        return image.rgba[(static_cast<std::size_t>(wy) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(wx)) *
                          4];
    };
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::size_t i =
                (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                 static_cast<std::size_t>(x)) *
                4;
            out.rgba[i + 1] = red(x + step, y);
            out.rgba[i + 2] = red(x, y + step);
            out.rgba[i + 3] = 255;
        }
    }
    return out;
}

Image halfSize(const Image& image) {
    Image half;
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.rgba.resize(static_cast<std::size_t>(half.width) * half.height * 4);
    // The clamp matters where a side is one pixel long: 2 * x + 1 would fall outside, so the same
    // pixel is counted twice and the average stays right. It relies on the picture having at least
    // one pixel.
    const auto at = [&image](int x, int y, int c) -> int {
        x = std::min(x, image.width - 1);
        y = std::min(y, image.height - 1);
        return image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4 + c];
    };
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            for (int c = 0; c < 4; ++c) {
                const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 rounds to nearest instead of down: a sum of 6 gives 2, a sum of 5 gives
                // 1.
                half.rgba[(static_cast<std::size_t>(y) * half.width + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return half;
}

std::array<float, 3> Image::averageColour() const {
    std::array<double, 3> sum{0, 0, 0};
    // The count comes from the bytes held, not from width and height, and a picture with none
    // averages to black. Alpha neither counts nor weighs the colours.
    const std::size_t pixels = rgba.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        for (int c = 0; c < 3; ++c)
            sum[static_cast<std::size_t>(c)] += rgba[i * 4 + static_cast<std::size_t>(c)];
    }
    std::array<float, 3> out{0, 0, 0};
    if (pixels == 0) return out;
    for (int c = 0; c < 3; ++c) {
        out[static_cast<std::size_t>(c)] = static_cast<float>(
            sum[static_cast<std::size_t>(c)] / (255.0 * static_cast<double>(pixels)));
    }
    return out;
}

Image paintImage(int width, int height,
                 const std::function<Vec4(float u, float v, int x, int y)>& colourAt) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Half a pixel is added to reach the centre: in a picture 4 wide, u runs 0.125, 0.375,
            // 0.625, 0.875 and never touches 0 or 1.
            const Vec4 c =
                colourAt((static_cast<float>(x) + 0.5f) / static_cast<float>(width),
                         (static_cast<float>(y) + 0.5f) / static_cast<float>(height), x, y);
            const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                   static_cast<std::size_t>(x)) *
                                  4;
            image.rgba[i] = byte(c.x);
            image.rgba[i + 1] = byte(c.y);
            image.rgba[i + 2] = byte(c.z);
            image.rgba[i + 3] = byte(c.w);
        }
    }
    return image;
}

}  // namespace rb
