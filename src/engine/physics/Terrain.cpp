#include "physics/Terrain.h"

#include <algorithm>

#include "physics/Collider.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {
namespace {

// How far inside a rectangle a point lies (negative outside).
float insideDistance(const Vec4& area, float x, float z) {
    return std::min({x - area.x, area.z - x, z - area.y, area.w - z});
}

}  // namespace

float Terrain::heightAt(float x, float z) const {
    float deepest = 0.0f;  // 0 on land, 1 on the bed
    for (const Vec4& area : waterAreas) {
        const float inside = insideDistance(area, x, z);
        if (inside <= 0.0f) continue;
        deepest = std::max(deepest, shoreWidth > 0.0f ? std::min(1.0f, inside / shoreWidth) : 1.0f);
    }
    return -waterDepth * deepest;
}

bool Terrain::inWater(float x, float z) const {
    for (const Vec4& area : waterAreas) {
        if (insideDistance(area, x, z) > 0.0f) return true;
    }
    return false;
}

void Terrain::loaded() {
    GameObject& object = gameObject();
    if (object.getComponent<Collider>() != nullptr) return;
    const ComponentType* type = world().registry().typeOf(typeid(Collider));
    if (type == nullptr) return;
    // A slab under the whole world, for tools that look at it; physics tests the ground itself.
    auto ground = std::make_unique<Collider>();
    ground->shape = ColliderShape::Box;
    ground->size = Vec3(2.0f * halfSize, waterDepth, 2.0f * halfSize);
    ground->center = Vec3(0.0f, -0.5f * waterDepth, 0.0f);
    scene().addComponent(object, std::move(ground), *type);
}

Terrain* sceneTerrain(const Scene& scene) {
    const std::vector<Terrain*> terrains = scene.componentsOfType<Terrain>();
    return terrains.empty() ? nullptr : terrains.front();
}

}  // namespace rb
