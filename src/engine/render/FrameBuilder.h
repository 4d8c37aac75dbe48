// Builds a whole frame (Frame.h): the world's draw list through the scene's main camera, then
// the interface's.
#pragma once

#include "render/Frame.h"
#include "render/WorldDrawListBuilder.h"

namespace rb {

class Scene;

class FrameBuilder {
public:
    // Without the world, the frame's world is empty (no camera), as for a scene that has none.
    void build(const Scene& scene, int widthPx, int heightPx, Frame& out, bool withWorld = true);

private:
    WorldDrawListBuilder world_;
};

}  // namespace rb
