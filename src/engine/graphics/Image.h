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

// The next smaller level of `image`'s mipmaps: half its size each way (rounded down, at least
// one pixel), each pixel the average of the two by two it covers (of the two, where a side is
// one pixel already). A renderer makes its mipmaps with this rather than asking a software driver,
// which draws them through shaders it first has to build.
Image halfSize(const Image& image);

// A height map (in red) with each pixel's neighbours `step` pixels across and `step` along
// beside it, in green and blue (wrapping round the edges): a shader that needs a height's slope
// then reads one pixel where it would read three. Alpha is opaque.
Image withNeighbourHeights(const Image& image, int step);

// An image painted pixel by pixel from texture coordinates (pixel centres, 0..1) and the
// pixel's column and row; colours are clamped to 0..1.
Image paintImage(int width, int height,
                 const std::function<Vec4(float u, float v, int x, int y)>& colourAt);

}  // namespace rb
