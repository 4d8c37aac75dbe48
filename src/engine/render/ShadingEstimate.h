// How many pixels a frame has the GPU shade, worked out without one: what a phone's GPU (and a
// software renderer) spends its time on is mostly running a shader once per pixel drawn.
//
// Every world draw is rasterised, in the frame's own order, into a coarse grid of samples (one
// for every 4 x 4 pixels) with a depth buffer of its own: a sample counts as shaded when it
// passes the depth test, as a GPU's early depth test lets it through, and a solid draw then
// writes its depth. Faces turned away are culled as the GPU culls them. The sky counts where the
// depth is still as cleared; the interface counts every pixel of every quad, since it is blended
// over the picture; a world drawn at a smaller scale counts at that scale, and its stretch over
// the screen counts every screen pixel. Each sample stands for the pixels around it, so a thing
// smaller than a sample is counted or missed by chance, about as often as it is there.
//
// The overdraw factor is the pixels shaded over the screen's pixels: 1 is every pixel once.
#pragma once

#include <cstdint>

namespace rb {

struct Frame;

struct ShadingEstimate {
    std::int64_t pixelsShaded = 0;  // all of the below together
    std::int64_t land = 0;
    std::int64_t models = 0;  // solid models and shadows
    std::int64_t sky = 0;
    std::int64_t seeThrough = 0;  // the water and other blended things
    std::int64_t stretch = 0;     // the world's smaller picture stretched over the screen
    std::int64_t interface = 0;
    double overdraw = 0.0;  // pixelsShaded over the screen's pixels
};

// `worldScale`: the share of the screen's resolution the world is drawn at (Renderer.h).
ShadingEstimate estimateShading(const Frame& frame, float worldScale = 1.0f);

}  // namespace rb
