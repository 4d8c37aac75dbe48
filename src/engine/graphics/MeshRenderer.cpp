/*
 * Copies the shared material once, on first demand, and matches shader names against a fixed list.
 */
#include "graphics/MeshRenderer.h"

namespace rb {

Material& MeshRenderer::ownMaterial() {
    if (!own_) own_ = std::make_unique<Material>(*material);
    return *own_;
}

bool isShaderSupported(const std::string& shader) {
    return shader == "lit" || shader == "unlit" || shader == "water" || shader == "ui";
}

}  // namespace rb
