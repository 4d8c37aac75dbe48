// The assembling step of the world draw list: the sky, the land and the water, opaque draws
// sorted so that state changes stay few and still meshes merge into instanced draws, the
// shadows in one draw, then see-through things from far to near.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>

#include "physics/Terrain.h"
#include "render/DrawItems.h"
#include "render/WorldDrawListBuilder.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {
namespace {

const Material* catalogueMaterial(const Scene& scene, const std::string& name) {
    if (const Material* m = scene.world().assets().material(name)) return m;
    return &fallbackMaterial(name);
}

}  // namespace

void assembleDrawList(const Scene& scene, const DrawGround& ground, DrawItems& items,
                      WorldFrame& out) {
    // The sky first, behind everything.
    DrawBatch sky;
    sky.shader = ShaderKind::Sky;
    sky.instanceCount = 1;
    sky.triangles = 1;
    out.batches.push_back(sky);

    if (ground.meshes != nullptr) {
        DrawBatch land;
        land.shader = ShaderKind::Terrain;
        land.mesh = {ground.meshes->landId, &ground.meshes->land, false};
        land.material = catalogueMaterial(scene, "Grass");
        land.secondMaterial = catalogueMaterial(scene, "Sand");
        land.firstInstance = static_cast<int>(out.instances.size());
        land.triangles = ground.meshes->land.triangleCount();
        out.instances.push_back(Mat4(1.0f));
        out.batches.push_back(land);
        if (!items.sceneHasWaterSheet) {
            DrawItem water;
            water.shader = ShaderKind::Water;
            water.material = catalogueMaterial(scene, "Water");
            water.blended = true;
            water.mesh = {ground.meshes->waterId, &ground.meshes->water, false};
            water.world = glm::translate(Mat4(1.0f), {0, ground.terrain->waterLevel, 0});
            water.triangles = ground.meshes->water.triangleCount();
            water.distance = 1e9f;  // under everything else that is see-through
            items.clear.push_back(water);
        }
    }

    std::sort(items.opaque.begin(), items.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool aPosed = a.pose >= 0;
        const bool bPosed = b.pose >= 0;
        return std::tie(a.shader, a.material->mainTexture.name, a.material, a.mesh.id, aPosed) <
               std::tie(b.shader, b.material->mainTexture.name, b.material, b.mesh.id, bPosed);
    });
    for (const DrawItem& item : items.opaque) {
        DrawBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
        const bool joins = last != nullptr && item.pose < 0 && last->pose < 0 &&
                           last->shader == item.shader && last->material == item.material &&
                           last->mesh.id == item.mesh.id && !last->blended;
        out.instances.push_back(item.world);
        if (joins) {
            ++last->instanceCount;
            last->triangles += item.triangles;
            continue;
        }
        DrawBatch batch;
        batch.shader = item.shader;
        batch.mesh = item.mesh;
        batch.material = item.material;
        batch.firstInstance = static_cast<int>(out.instances.size()) - 1;
        batch.pose = item.pose;
        batch.triangles = item.triangles;
        out.batches.push_back(batch);
    }

    if (!items.shadows.empty()) {
        DrawBatch batch;
        batch.shader = ShaderKind::Shadow;
        batch.mesh = {WorldDrawListBuilder::shadowMeshId(), &WorldDrawListBuilder::shadowMesh(),
                      true};
        batch.material = &WorldDrawListBuilder::shadowMaterial();
        batch.firstInstance = static_cast<int>(out.instances.size());
        batch.instanceCount = static_cast<int>(items.shadows.size());
        batch.blended = true;
        batch.triangles = batch.instanceCount * WorldDrawListBuilder::shadowMesh().triangleCount();
        out.instances.insert(out.instances.end(), items.shadows.begin(), items.shadows.end());
        out.batches.push_back(batch);
    }

    std::stable_sort(items.clear.begin(), items.clear.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
    for (const DrawItem& item : items.clear) {
        DrawBatch batch;
        batch.shader = item.shader;
        batch.mesh = item.mesh;
        batch.material = item.material;
        batch.firstInstance = static_cast<int>(out.instances.size());
        batch.pose = item.pose;
        batch.blended = true;
        batch.triangles = item.triangles;
        out.instances.push_back(item.world);
        out.batches.push_back(batch);
    }
}

}  // namespace rb
