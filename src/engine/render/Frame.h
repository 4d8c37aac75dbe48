// A whole frame as both renderers see it: the world's draws and the interface's, built the
// same way (FrameBuilder.h) for the GL renderer and the null renderer, so that what the null
// renderer counts is what the GPU gets.
#pragma once

#include <cstdint>

#include "render/DrawList.h"
#include "render/Renderer.h"
#include "render/UiFrame.h"

namespace rb {

class Font;
class Scene;

struct Frame {
    WorldFrame world;
    UiFrame ui;
    int widthPx = 0;
    int heightPx = 0;
};

// The interface font of the scene's asset folder (fonts/DejaVuSans-Bold.ttf), or null.
const Font* interfaceFont(const Scene& scene);

// What submitting `frame` takes: one draw per world batch and per interface batch.
RenderStats countFrame(const Frame& frame);

// A fingerprint of the picture `frame` draws: two frames with the same signature draw the same
// pixels (the same draws, with the same matrices, poses, materials and interface quads), so a
// host that is resting need not draw the second (Renderer::drawFrameIfChanged).
std::uint64_t pictureSignature(const Frame& frame);

}  // namespace rb
