#include "cameras/WaterScroller.h"

#include "graphics/MeshRenderer.h"
#include "hub/Engine.h"
#include "view/Camera.h"

namespace rb {

void WaterScroller::update() {
    Material& water = needComponent<MeshRenderer>(gameObject(), "MeshRenderer").ownMaterial();
    if (isShaderSupported(water.shader)) {
        // A scene without a main camera still scrolls its water.
        if (Camera* camera = mainCamera(scene())) camera->depthTextureMode |= kDepthTextureDepth;
    }
    // The offset keeps growing; the texture wraps, so the water repeats.
    const double t = engine().time();
    water.mainTextureOffset =
        Vec2(static_cast<float>(t * scrollSpeed / 10.0), static_cast<float>(t * scrollSpeed));
}

}  // namespace rb
