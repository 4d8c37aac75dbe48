/*
 * Builds one picture from two: a copy of the grass has its colours drawn towards their own
 * average, then its alpha is overwritten with the sand's relative brightness. Both passes read the
 * untouched inputs, so neither depends on the other. If either picture has no pixels, the grass
 * comes back unchanged and the sand colour stays white.
 */
#include "graphics/GroundTexture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace rb {
namespace {

constexpr float kGrassDetail = 0.55f;

float brightness(const std::uint8_t* rgb) {
    return (0.299f * static_cast<float>(rgb[0]) + 0.587f * static_cast<float>(rgb[1]) +
            0.114f * static_cast<float>(rgb[2])) /
           255.0f;
}

}  // namespace

GroundTexture packGround(const Image& grass, const Image& sand) {
    GroundTexture out;
    out.image = grass;
    if (sand.rgba.empty() || grass.rgba.empty()) return out;
    const std::array<float, 3> grassAverage = grass.averageColour();
    for (std::size_t i = 0; i < out.image.rgba.size(); i += 4) {
        for (std::size_t c = 0; c < 3; ++c) {
            const float mean = grassAverage[c] * 255.0f;
            // With a mean of 100, a grass value of 200 becomes 100 + 0.55 * 100 = 155.
            out.image.rgba[i + c] = static_cast<std::uint8_t>(std::lround(
                std::clamp(mean + kGrassDetail * (static_cast<float>(grass.rgba[i + c]) - mean),
                           0.0f, 255.0f)));
        }
    }
    const std::array<float, 3> average = sand.averageColour();
    out.sandColour = {average[0], average[1], average[2]};
    const float averageBrightness =
        std::max(1e-3f, 0.299f * average[0] + 0.587f * average[1] + 0.114f * average[2]);
    for (int y = 0; y < grass.height; ++y) {
        // Nearest texel by whole-number division: with 256 rows of sand under 512 of grass, row
        // 511 reads 255, still in range.
        const int sy = y * sand.height / grass.height;
        for (int x = 0; x < grass.width; ++x) {
            const int sx = x * sand.width / grass.width;
            const std::size_t from = (static_cast<std::size_t>(sy) * sand.width + sx) * 4;
            const std::size_t to = (static_cast<std::size_t>(y) * grass.width + x) * 4;
            // Sand of average brightness gives 0.5, stored as about 128; twice the average or more
            // gives 255.
            const float shade = brightness(&sand.rgba[from]) / averageBrightness * 0.5f;
            out.image.rgba[to + 3] =
                static_cast<std::uint8_t>(std::lround(std::clamp(shade, 0.0f, 1.0f) * 255.0f));
        }
    }
    return out;
}

}  // namespace rb
