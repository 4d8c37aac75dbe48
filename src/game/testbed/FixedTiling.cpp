/*
 * Sets the texture repeat from local x and y scale: 3 by 2 gives 12 by 8.
 */
#include "testbed/FixedTiling.h"

#include "graphics/MeshRenderer.h"

namespace rb {

void FixedTiling::start() {
    MeshRenderer& renderer = needComponent<MeshRenderer>(gameObject(), "MeshRenderer");
    const Vec3 scale = gameObject().localScale;
    renderer.material->mainTextureScale = Vec2(scale.x * tileScale, scale.y * tileScale);
}

}  // namespace rb
