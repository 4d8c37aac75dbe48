/*
 * Fills the caller's frame in place: the interface is always built, while a world left out is
 * cleared, so a reused frame keeps no old draws.
 */
#include "render/FrameBuilder.h"

namespace rb {

void FrameBuilder::build(const Scene& scene, int widthPx, int heightPx, Frame& out,
                         bool withWorld) {
    out.widthPx = widthPx;
    out.heightPx = heightPx;
    if (withWorld) {
        world_.build(scene, widthPx, heightPx, out.world);
    } else {
        out.world.clear();
    }
    buildUiFrame(scene, widthPx, heightPx, interfaceFont(scene), out.ui);
}

}  // namespace rb
