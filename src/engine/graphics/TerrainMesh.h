// The ground and water of a level, built from its Terrain: grassy land, sandy banks sloping
// down to a muddy riverbed, and the water sheet over the water areas. Outside the world's
// bounds the land rises into low hills that the fog swallows, so the level never ends at an
// edge.
#pragma once

#include <array>
#include <vector>

#include "graphics/MeshData.h"

namespace rb {

class Terrain;

// A square patch of the land, drawn at one of three levels of detail: every grid line, every
// second or every fourth (each a run of the land mesh's indices), and the box around it. The
// land is drawn patch by patch, nearest first, only the patches the camera can see, and each at
// the coarsest level that keeps its shape and its sand within a pixel or two: far flat grass
// draws with a sixteenth of the triangles, banks and hills keep theirs. A skirt hanging from
// an edge hides the crack where neighbours that thin that edge differently meet; it is drawn
// only there.
struct IndexRun {
    int firstIndex = 0;
    int indexCount = 0;
};

inline constexpr int kLandLevels = 3;

// A patch's edges: along its first and last row (-z, +z), its first and last column (-x, +x).
inline constexpr int kLandEdges = 4;

struct LandPatch {
    std::array<IndexRun, kLandLevels> levels;  // the patch's cells, without skirts
    // Each level's skirt under each edge, and every how many grid lines that level keeps along it.
    std::array<std::array<IndexRun, kLandEdges>, kLandLevels> skirts;
    std::array<std::array<int, kLandEdges>, kLandLevels> edgeSteps{};
    std::array<int, kLandEdges> neighbours{-1, -1, -1, -1};  // the patch across each edge, or -1
    // How far each level strays from the whole grid, in metres of height (a change from grass
    // to sand counts as a metre): 0 for the whole grid.
    std::array<float, kLandLevels> errors{};
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
};

// Grid cells along each side of a patch; a multiple of the coarsest level's step.
inline constexpr int kLandPatchCells = 16;

// The land: uv is the world position (x, z), the vertex colour's alpha how sandy the ground is.
// Its indices come patch by patch, listed in `patches` when given.
MeshData buildLandMesh(const Terrain& terrain, std::vector<LandPatch>* patches = nullptr);

// The water surface at height 0 over every water area (a little beyond each, so that its edge
// hides under the bank); uv is the world position (x, z).
MeshData buildWaterMesh(const Terrain& terrain);

// The height of the land at a point, out to the hills beyond the world's bounds.
float landHeight(const Terrain& terrain, float x, float z);

}  // namespace rb
