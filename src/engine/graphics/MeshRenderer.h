// Draws a mesh with a material. `material` is the shared asset: changing it changes every
// object that uses it (the crocodile's skin). ownMaterial() gives this object a copy of its own
// on first use, as scrolling water wants, leaving the shared asset alone.
#pragma once

#include <memory>
#include <string>

#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class MeshRenderer : public Component {
public:
    std::string mesh;  // a mesh of the asset catalogue, by name
    MaterialRef material;
    bool visible = true;

    Material& sharedMaterial() const { return *material; }
    // This object's own copy of its material, made from the shared one on first use.
    Material& ownMaterial();
    bool hasOwnMaterial() const { return own_ != nullptr; }
    // The material drawn: the object's own copy if it has one, else the shared one.
    const Material* drawnMaterial() const { return own_ ? own_.get() : material.material; }

    static void describe(Describe<MeshRenderer>& d) {
        d.field("mesh", &MeshRenderer::mesh)
            .field("material", &MeshRenderer::material)
            .field("visible", &MeshRenderer::visible);
    }

private:
    std::unique_ptr<Material> own_;
};

// Whether the device can draw a material's shader. Every shader the game ships is written for
// OpenGL ES 3.0, so all of ours are.
bool isShaderSupported(const std::string& shader);

}  // namespace rb
