// The ground and water of a level, built from its Terrain: grassy land, sandy banks sloping
// down to a muddy riverbed, and the water sheet over the water areas. Outside the world's
// bounds the land rises into low hills that the fog swallows, so the level never ends at an
// edge.
#pragma once

#include <vector>

#include "render/MeshData.h"

namespace rb {

class Terrain;

// A square patch of the land: a run of the land mesh's indices and the box around it. The land
// is drawn patch by patch, nearest first, and only the patches the camera can see, so the
// driver shades each pixel of ground about once and never transforms the land behind it.
struct LandPatch {
    int firstIndex = 0;
    int indexCount = 0;
    Vec3 boundsMin{0.0f};
    Vec3 boundsMax{0.0f};
};

// Grid cells along each side of a patch.
inline constexpr int kLandPatchCells = 24;

// The land: uv is the world position (x, z), the vertex colour's alpha how sandy the ground is.
// Its indices come patch by patch, listed in `patches` when given.
MeshData buildLandMesh(const Terrain& terrain, std::vector<LandPatch>* patches = nullptr);

// The water surface at height 0 over every water area (a little beyond each, so that its edge
// hides under the bank); uv is the world position (x, z).
MeshData buildWaterMesh(const Terrain& terrain);

// The height of the land at a point, out to the hills beyond the world's bounds.
float landHeight(const Terrain& terrain, float x, float z);

}  // namespace rb
