// Builds the world's draw list (DrawList.h) frame after frame: it collects what the scene
// shows (CollectDrawItems.cpp), then assembles the draws (AssembleDrawList.cpp). It keeps what
// it needs between frames: the terrain meshes (rebuilt when the terrain changes) and how fast
// unanimated models move.
#pragma once

#include <memory>

#include "anim/MotionClips.h"
#include "render/DrawList.h"
#include "scene/Assets.h"

namespace rb {

class Scene;
class Terrain;
struct TerrainMeshes;

class WorldDrawListBuilder {
public:
    WorldDrawListBuilder();
    ~WorldDrawListBuilder();

    void build(const Scene& scene, int widthPx, int heightPx, WorldFrame& out);

    // The material the renderer uses for round shadows.
    static const Material& shadowMaterial();
    static const MeshData& shadowMesh();
    static std::uint64_t shadowMeshId();

private:
    const TerrainMeshes& terrainMeshes(const Terrain& terrain);

    std::unique_ptr<TerrainMeshes> terrain_;
    MotionClips motion_;
    const Scene* lastScene_ = nullptr;
};

}  // namespace rb
