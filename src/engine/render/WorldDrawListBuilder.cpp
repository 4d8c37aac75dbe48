/*
 * Turns a scene into one frame's world draws. Each build sets the clock, camera matrices and
 * ground, then collectDrawItems gathers what to draw and assembleDrawList turns it into draws,
 * both writing to the same frame. Terrain meshes and motion state outlive a build; the fallback
 * materials and the shadow's material, mesh and id are made on first use and shared by every
 * builder.
 */
#include "render/WorldDrawListBuilder.h"

#include "graphics/ModelLibrary.h"
#include "graphics/TerrainMesh.h"
#include "physics/Terrain.h"
#include "render/DrawItems.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/World.h"
#include "view/Camera.h"

namespace rb {

// Compares the inputs saved by terrainMeshes, not the meshes. Another Terrain field that shapes
// them must be both saved there and compared here, or changing it leaves the old ground on screen.
bool TerrainMeshes::builtFrom(const Terrain& t) const {
    return halfSize == t.halfSize && waterLevel == t.waterLevel && waterDepth == t.waterDepth &&
           shoreWidth == t.shoreWidth && areas == t.waterAreas;
}

// Knows four names: Grass, Sand, Water and Default. Any other makes at() throw std::out_of_range.
const Material& fallbackMaterial(const std::string& name) {
    static const std::map<std::string, Material> fallbacks = [] {
        std::map<std::string, Material> m;
        Material grass;
        grass.name = "Grass";
        grass.mainTexture.name = "grass";
        grass.mainTextureScale = Vec2(0.25f);
        m["Grass"] = grass;
        Material sand;
        sand.name = "Sand";
        sand.mainTexture.name = "sand";
        sand.mainTextureScale = Vec2(0.3f);
        m["Sand"] = sand;
        Material water;
        water.name = "Water";
        water.shader = "water";
        water.mainTexture.name = "water";
        water.mainTextureScale = Vec2(0.06f);
        water.color = Vec4(0.3f, 0.55f, 0.6f, 0.82f);
        m["Water"] = water;
        Material plain;
        plain.name = "Default";
        plain.mainTexture.name = "white";
        plain.color = Vec4(0.8f, 0.8f, 0.8f, 1.0f);
        m["Default"] = plain;
        return m;
    }();
    return fallbacks.at(name);
}

WorldDrawListBuilder::WorldDrawListBuilder() = default;
// Defined here because the header only forward-declares TerrainMeshes, and unique_ptr needs the
// complete type to delete it.
WorldDrawListBuilder::~WorldDrawListBuilder() = default;

const Material& WorldDrawListBuilder::shadowMaterial() {
    static const Material shadow = [] {
        Material m;
        m.name = "Shadow";
        m.shader = "unlit";
        m.mainTexture.name = "shadow_blob";
        m.color = Vec4(1.0f, 1.0f, 1.0f, 0.99f);
        return m;
    }();
    return shadow;
}

const MeshData& WorldDrawListBuilder::shadowMesh() {
    static const MeshData mesh = [] {
        MeshBuilder b;
        // Two units a side, centred on the origin and lying flat, so an instance scale of r gives
        // a shadow of radius r.
        b.quadFacing({-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, kUp, {0, 0}, {1, 1});
        return b.finish(false);
    }();
    return mesh;
}

std::uint64_t WorldDrawListBuilder::shadowMeshId() {
    static const std::uint64_t id = newMeshId();
    return id;
}

const TerrainMeshes& WorldDrawListBuilder::terrainMeshes(const Terrain& terrain) {
    if (!terrain_ || !terrain_->builtFrom(terrain)) {
        auto meshes = std::make_unique<TerrainMeshes>();
        meshes->halfSize = terrain.halfSize;
        meshes->waterLevel = terrain.waterLevel;
        meshes->waterDepth = terrain.waterDepth;
        meshes->shoreWidth = terrain.shoreWidth;
        meshes->areas = terrain.waterAreas;
        meshes->land = buildLandMesh(terrain, &meshes->landPatches);
        meshes->water = buildWaterMesh(terrain);
        // Fresh ids make the renderer upload the new meshes: it looks buffers up by id and would
        // keep drawing the old ones under a reused id.
        meshes->landId = newMeshId();
        meshes->waterId = newMeshId();
        // Frees the previous meshes, so references returned before a rebuild must not be kept.
        terrain_ = std::move(meshes);
    }
    return *terrain_;
}

void WorldDrawListBuilder::build(const Scene& scene, int widthPx, int heightPx, WorldFrame& out) {
    out.clear();
    if (&scene != lastScene_) {
        motion_.clear();
        lastScene_ = &scene;
    }
    out.worldSeconds = static_cast<float>(scene.world().time());

    const Camera* camera = mainCamera(scene);
    // Also keeps a zero height out of the aspect ratio below.
    if (camera == nullptr || !camera->gameObject().activeInHierarchy() || widthPx <= 0 ||
        heightPx <= 0) {
        return;
    }
    const GameObject& eye = camera->gameObject();
    out.hasCamera = true;
    out.cameraPosition = camera->eyePosition();
    out.view = viewMatrix(out.cameraPosition, eye.rotation());
    out.projection = projectionMatrix(camera->fieldOfViewDeg,
                                      static_cast<float>(widthPx) / static_cast<float>(heightPx),
                                      camera->nearPlane, camera->farPlane);
    out.viewProjection = out.projection * out.view;
    // Pixels covered by one unit at distance one: height 1000 and a projection[1][1] of 2 give
    // 1000, so at distance 10 a unit covers 100.
    out.focalPx = 0.5f * static_cast<float>(heightPx) * out.projection[1][1];

    DrawGround ground;
    ground.terrain = sceneTerrain(scene);
    // A switched-off terrain counts as none, but its cached meshes stay for when it returns
    // unchanged.
    if (ground.terrain != nullptr &&
        (!ground.terrain->enabled() || !ground.terrain->gameObject().activeInHierarchy()))
        ground.terrain = nullptr;
    if (ground.terrain != nullptr) ground.meshes = &terrainMeshes(*ground.terrain);

    DrawItems items;
    collectDrawItems(scene, ground, motion_, out, items);
    assembleDrawList(scene, ground, items, out);
}

}  // namespace rb
