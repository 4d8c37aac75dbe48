// The ground of a level: flat land at height 0 inside a square world, cut by water areas whose
// bed lies `waterDepth` below the land and whose surface lies at `waterLevel`. Physics keeps
// movers on this ground and inside the world; the renderer draws the land and water from it.
// The terrain stands at the world's origin. Its object carries the ground's collider (added
// when the terrain is loaded, if the scene gave it none): the collider that bodies landing on
// the ground collide with and that a line test reports for a hit on the ground.
#pragma once

#include <vector>

#include "base/Math.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class Scene;

class Terrain : public Component {
public:
    // The renderer lays a grid of cells a metre wide over the land: 500 makes a world a
    // kilometre across and a million cells, far beyond any level (60).
    static constexpr float kMinHalfSize = 0.5f;
    static constexpr float kMaxHalfSize = 500.0f;

    float halfSize = 60.0f;  // the world is [-halfSize, halfSize] in X and Z
    float waterLevel = -0.3f;
    float waterDepth = 1.2f;  // riverbed below the land
    float shoreWidth = 2.0f;  // the bank slopes over this distance
    // Water areas as rectangles [minX, minZ, maxX, maxZ].
    std::vector<Vec4> waterAreas;

    // Ground height under a point; the bed inside water areas, sloping at their banks.
    float heightAt(float x, float z) const;
    bool inWater(float x, float z) const;
    bool inBounds(float x, float z) const {
        return x >= -halfSize && x <= halfSize && z >= -halfSize && z <= halfSize;
    }

    void loaded() override;

    static void describe(Describe<Terrain>& d);
};

// The scene's terrain, or null.
Terrain* sceneTerrain(const Scene& scene);

inline void Terrain::describe(Describe<Terrain>& d) {
    d.field("halfSize", &Terrain::halfSize, kMinHalfSize, kMaxHalfSize)
        .field("waterLevel", &Terrain::waterLevel)
        .field("waterDepth", &Terrain::waterDepth)
        .field("shoreWidth", &Terrain::shoreWidth)
        .field("waterAreas", &Terrain::waterAreas);
}

}  // namespace rb
