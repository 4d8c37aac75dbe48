// The ground and water of a level, built from its Terrain: grassy land, sandy banks sloping
// down to a muddy riverbed, and the water sheet over the water areas. Outside the world's
// bounds the land rises into low hills that the fog swallows, so the level never ends at an
// edge.
#pragma once

#include "graphics/MeshData.h"

namespace rb {

class Terrain;

// The land: uv is the world position (x, z), the vertex colour's alpha how sandy the ground is.
MeshData buildLandMesh(const Terrain& terrain);

// The water surface at height 0 over every water area (a little beyond each, so that its edge
// hides under the bank); uv is the world position (x, z).
MeshData buildWaterMesh(const Terrain& terrain);

// The height of the land at a point, out to the hills beyond the world's bounds.
float landHeight(const Terrain& terrain, float x, float z);

}  // namespace rb
