// The game's textures, painted by our own code: the five crocodile skins, clothes for people,
// fleece and stripes, boat planks, grass, sand and water, foam, and the interface's white.
// Every one tiles without a seam. A material names its texture; the renderer paints it the
// first time it is drawn.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rb {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // top row first

    // The average colour, 0..1 per channel (tests check a skin is the colour it is named).
    std::array<float, 3> averageColour() const;
};

// The texture of that name, or an empty image when there is none.
Image paintTexture(const std::string& name);

// The soft round shadow under living things: black, alpha falling off from the centre.
Image paintShadowBlob();

// Every texture name paintTexture knows.
const std::vector<std::string>& textureNames();

}  // namespace rb
