// What the world draw list is built from, between its two steps: collecting the scene's mesh
// renderers into items (CollectDrawItems.cpp), and assembling the items into sorted, merged
// draws (AssembleDrawList.cpp). Only WorldDrawListBuilder calls them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/TerrainMesh.h"
#include "render/DrawList.h"
#include "scene/Assets.h"

namespace rb {

class MotionClips;
class Scene;
class Terrain;

// The land and water meshes of a level's terrain, and what they were built from, to see when
// the level's terrain is another one.
struct TerrainMeshes {
    float halfSize = 0, waterLevel = 0, waterDepth = 0, shoreWidth = 0;
    std::vector<Vec4> areas;
    MeshData land;
    std::vector<LandPatch> landPatches;
    MeshData water;
    std::uint64_t landId = 0;
    std::uint64_t waterId = 0;

    bool builtFrom(const Terrain& t) const;
};

// One mesh renderer's draw, placed, posed and ready to sort.
struct DrawItem {
    ShaderKind shader = ShaderKind::Lit;
    MeshHandle mesh;
    const Material* material = nullptr;
    Mat4 world{1.0f};
    int pose = -1;
    bool blended = false;
    float distance = 0.0f;
    int triangles = 0;
};

struct DrawItems {
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> clear;  // see-through: drawn after everything else, far to near
    std::vector<Mat4> shadows;    // one round shadow each, on the ground
    bool sceneHasWaterSheet = false;
};

// The level's ground, when it has one that is shown.
struct DrawGround {
    const Terrain* terrain = nullptr;
    const TerrainMeshes* meshes = nullptr;
};

// Every visible mesh renderer of `scene` as an item; poses go into `out.poses`, and
// `out.itemsSeen` and `out.itemsCulled` are counted. `out`'s camera is already set.
void collectDrawItems(const Scene& scene, const DrawGround& ground, MotionClips& motion,
                      WorldFrame& out, DrawItems& items);

// The sky, the land and water, then `items` as batches into `out`, in drawing order.
void assembleDrawList(const Scene& scene, const DrawGround& ground, DrawItems& items,
                      WorldFrame& out);

// The materials the renderer falls back on when the catalogue lacks one ("Grass", "Sand",
// "Water", "Default").
const Material& fallbackMaterial(const std::string& name);

}  // namespace rb
