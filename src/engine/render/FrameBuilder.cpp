#include "render/FrameBuilder.h"

namespace rb {

void FrameBuilder::build(const Scene& scene, int widthPx, int heightPx, Frame& out) {
    out.widthPx = widthPx;
    out.heightPx = heightPx;
    world_.build(scene, widthPx, heightPx, out.world);
    buildUiFrame(scene, widthPx, heightPx, interfaceFont(scene), out.ui);
}

}  // namespace rb
