// A picture in memory, painted by code: what a texture is before it goes to the GPU.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "base/Math.h"

namespace rb {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // The average colour, 0..1 per channel (tests check a skin is the colour it is named).
    std::array<float, 3> averageColour() const;
};

// An image painted pixel by pixel from texture coordinates (pixel centres, 0..1) and the
// pixel's column and row; colours are clamped to 0..1.
Image paintImage(int width, int height,
                 const std::function<Vec4(float u, float v, int x, int y)>& colourAt);

}  // namespace rb
