// The assembling step of the world draw list: solid draws nearest first (the land patch by
// patch, the models with still meshes merged into instanced draws), the sky behind them, the
// shadows in one draw, then the water and other see-through things from far to near.
#include <algorithm>
#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>
#include <utility>
#include <vector>

#include "physics/Terrain.h"
#include "render/DrawItems.h"
#include "render/WorldDrawListBuilder.h"
#include "scene/Scene.h"
#include "scene/World.h"
#include "view/Camera.h"

namespace rb {
namespace {

const Material* catalogueMaterial(const Scene& scene, const std::string& name) {
    if (const Material* m = scene.world().assets().material(name)) return m;
    return &fallbackMaterial(name);
}

// Where the land may lose detail: a patch whose middle lies within the first distance draws
// every grid line, within the second every other one, beyond it every fourth; and only while
// what a level leaves out stays within kLandErrorPx on the screen at the patch's nearest point.
// Fine cells far off cost more than they show: their triangles are a few pixels tall, and a
// rasteriser shades whole blocks of pixels for each triangle that touches them.
constexpr std::array<float, kLandLevels - 1> kLandLevelMetres{10.0f, 20.0f};
constexpr float kLandErrorPx = 1.5f;

std::size_t landLevel(const LandPatch& patch, float middleDistance, float nearestDistance,
                      float focalPx) {
    std::size_t level = 0;
    while (level + 1 < kLandLevels && middleDistance >= kLandLevelMetres[level] &&
           patch.errors[level + 1] * focalPx <= kLandErrorPx * std::max(nearestDistance, 1.0f)) {
        ++level;
    }
    return level;
}

}  // namespace

void assembleDrawList(const Scene& scene, const DrawGround& ground, DrawItems& items,
                      WorldFrame& out) {
    // Solid draws, and each one's distance to its nearest part with its place among them: they
    // go nearest first.
    std::vector<DrawBatch> solids;
    std::vector<std::pair<float, int>> order;
    const auto addSolid = [&](float distance, const DrawBatch& batch) {
        order.emplace_back(distance, static_cast<int>(solids.size()));
        solids.push_back(batch);
    };

    if (ground.meshes != nullptr) {
        DrawBatch land;
        land.shader = ShaderKind::Terrain;
        land.mesh = {ground.meshes->landId, &ground.meshes->land, false};
        land.material = catalogueMaterial(scene, "Grass");
        land.secondMaterial = catalogueMaterial(scene, "Sand");
        land.firstInstance = static_cast<int>(out.instances.size());
        out.instances.push_back(Mat4(1.0f));
        // Each patch in view at its level, nearest first; a patch that comes next in the index
        // buffer too (a neighbour at the same level) joins the draw before it. A skirt goes
        // under an edge only where the patch across it is drawn thinned another way: elsewhere
        // nothing cracks, and the hidden skirts were a sixth of the land's triangles.
        struct Seen {
            float distance;
            IndexRun run;
        };
        std::vector<Seen> seen;
        const std::vector<LandPatch>& patches = ground.meshes->landPatches;
        std::vector<int> drawnLevel(patches.size(), -1);
        std::vector<float> drawnDistance(patches.size(), 0.0f);
        const ViewVolume view(out.viewProjection);
        for (std::size_t k = 0; k < patches.size(); ++k) {
            const LandPatch& patch = patches[k];
            const Vec3 centre = (patch.boundsMin + patch.boundsMax) * 0.5f;
            const float radius = glm::length(patch.boundsMax - centre);
            if (!view.sees(centre, radius)) continue;
            const Vec3 nearest = glm::clamp(out.cameraPosition, patch.boundsMin, patch.boundsMax);
            const float distance = glm::distance(nearest, out.cameraPosition);
            const float middle = glm::distance(centre, out.cameraPosition);
            const std::size_t level = landLevel(patch, middle, distance, out.focalPx);
            drawnLevel[k] = static_cast<int>(level);
            drawnDistance[k] = distance;
            seen.push_back({distance, patch.levels[level]});
        }
        for (std::size_t k = 0; k < patches.size(); ++k) {
            if (drawnLevel[k] < 0) continue;
            const auto level = static_cast<std::size_t>(drawnLevel[k]);
            for (std::size_t e = 0; e < static_cast<std::size_t>(kLandEdges); ++e) {
                const int across = patches[k].neighbours[e];
                if (across < 0) continue;
                const auto other = static_cast<std::size_t>(across);
                if (drawnLevel[other] < 0) continue;
                const auto otherLevel = static_cast<std::size_t>(drawnLevel[other]);
                if (patches[other].edgeSteps[otherLevel][e ^ 1U] == patches[k].edgeSteps[level][e])
                    continue;
                seen.push_back({drawnDistance[k], patches[k].skirts[level][e]});
            }
        }
        std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
            return std::tie(a.distance, a.run.firstIndex) < std::tie(b.distance, b.run.firstIndex);
        });
        for (std::size_t i = 0; i < seen.size();) {
            IndexRun run = seen[i].run;
            std::size_t next = i + 1;
            while (next < seen.size() &&
                   seen[next].run.firstIndex == run.firstIndex + run.indexCount) {
                run.indexCount += seen[next].run.indexCount;
                ++next;
            }
            land.firstIndex = run.firstIndex;
            land.indexCount = run.indexCount;
            land.triangles = run.indexCount / 3;
            addSolid(seen[i].distance, land);
            i = next;
        }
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

    // Draws of one still mesh in one material merge into one instanced draw, its instances
    // nearest first.
    std::sort(items.opaque.begin(), items.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool aPosed = a.pose >= 0;
        const bool bPosed = b.pose >= 0;
        return std::tie(a.shader, a.material->mainTexture.name, a.material, a.mesh.id, aPosed,
                        a.distance) < std::tie(b.shader, b.material->mainTexture.name, b.material,
                                               b.mesh.id, bPosed, b.distance);
    });
    const std::size_t firstModel = solids.size();
    for (const DrawItem& item : items.opaque) {
        DrawBatch* last = solids.size() > firstModel ? &solids.back() : nullptr;
        const bool joins = last != nullptr && item.pose < 0 && last->pose < 0 &&
                           last->shader == item.shader && last->material == item.material &&
                           last->mesh.id == item.mesh.id;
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
        addSolid(item.distance, batch);
    }

    // Nearest first, so that what is hidden behind is never shaded: the driver tests depth
    // before it runs a pixel's shader.
    std::sort(order.begin(), order.end());
    for (const auto& [distance, index] : order)
        out.batches.push_back(solids[static_cast<std::size_t>(index)]);

    // The sky where nothing solid was drawn: behind everything, in the pixels still at the
    // far plane.
    DrawBatch sky;
    sky.shader = ShaderKind::Sky;
    sky.instanceCount = 1;
    sky.triangles = 1;
    out.batches.push_back(sky);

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
