// The land's two grounds in one texture, so that its pixels read one texel each: the grass's
// colour in red, green and blue (with a little over half its contrast: the land's vertices
// add broad patches of light and shade, TerrainMesh.h), and the sand's light and shade in alpha
// (each texel's brightness over the sand's average, halved so that up to twice the average fits).
// The sand's hue is its average colour, which the renderer hands the terrain's shader beside the
// texture.
//
// The sand takes the grass's tiling: its texels are laid over the grass's one for one, so
// both tile seamlessly together.
#pragma once

#include "base/Math.h"
#include "graphics/Image.h"

namespace rb {

struct GroundTexture {
    Image image;
    Vec3 sandColour{1.0f};  // the sand's average colour, 0..1 a channel
};

// `grass` and `sand` may differ in size: the sand is sampled at the grass's texels.
GroundTexture packGround(const Image& grass, const Image& sand);

}  // namespace rb
