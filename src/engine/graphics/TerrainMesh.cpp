#include "graphics/TerrainMesh.h"

#include <algorithm>
#include <cmath>

#include "physics/Terrain.h"

namespace rb {
namespace {

float smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Gentle rolling bumps for the hills beyond the bounds.
float rolling(float x, float z) {
    return 0.5f + 0.25f * std::sin(x * 0.11f + 1.3f) * std::cos(z * 0.09f) +
           0.25f * std::sin(x * 0.043f - z * 0.061f);
}

// How far a point lies outside a water area's rectangle (0 inside).
float outsideDistance(const Vec4& area, float x, float z) {
    const float dx = std::max({area.x - x, 0.0f, x - area.z});
    const float dz = std::max({area.y - z, 0.0f, z - area.w});
    return std::sqrt(dx * dx + dz * dz);
}

// Grid lines: one unit apart inside the world, growing wider out to the hills.
std::vector<float> gridLines(float halfSize) {
    std::vector<float> lines;
    const float reach = halfSize + 140.0f;
    float step = 12.0f;
    std::vector<float> outer;
    for (float d = halfSize + 2.0f; d < reach; d += step, step = std::min(step * 1.25f, 30.0f)) {
        outer.push_back(d);
    }
    for (auto it = outer.rbegin(); it != outer.rend(); ++it) lines.push_back(-*it);
    const int cells = std::max(1, static_cast<int>(std::ceil(halfSize * 2.0f)));
    for (int i = 0; i <= cells; ++i)
        lines.push_back(-halfSize +
                        2.0f * halfSize * static_cast<float>(i) / static_cast<float>(cells));
    for (const float d : outer) lines.push_back(d);
    return lines;
}

}  // namespace

float landHeight(const Terrain& terrain, float x, float z) {
    const float outside =
        std::max({std::abs(x) - terrain.halfSize, std::abs(z) - terrain.halfSize, 0.0f});
    if (outside <= 0.0f) return terrain.heightAt(x, z);
    // Past the bounds the ground climbs into hills; water areas that reach the edge carry on
    // as a river between them for a while.
    const float clampedX = std::clamp(x, -terrain.halfSize + 0.01f, terrain.halfSize - 0.01f);
    const float clampedZ = std::clamp(z, -terrain.halfSize + 0.01f, terrain.halfSize - 0.01f);
    const float edge = terrain.heightAt(clampedX, clampedZ);
    const float hills = smooth(0.0f, 45.0f, outside) * (7.0f + 9.0f * rolling(x, z));
    return edge * (1.0f - smooth(20.0f, 40.0f, outside)) + hills;
}

MeshData buildLandMesh(const Terrain& terrain) {
    const std::vector<float> lines = gridLines(terrain.halfSize);
    const int n = static_cast<int>(lines.size());
    MeshData mesh;
    mesh.vertices.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    const float e = 0.25f;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const float x = lines[static_cast<std::size_t>(i)];
            const float z = lines[static_cast<std::size_t>(j)];
            const float h = landHeight(terrain, x, z);
            const Vec3 normal = glm::normalize(
                Vec3(landHeight(terrain, x - e, z) - landHeight(terrain, x + e, z), 2.0f * e,
                     landHeight(terrain, x, z - e) - landHeight(terrain, x, z + e)));
            float nearWater = 0.0f;
            for (const Vec4& area : terrain.waterAreas) {
                nearWater =
                    std::max(nearWater, 1.0f - smooth(0.3f, 2.5f, outsideDistance(area, x, z)));
            }
            const float sandy = std::max(nearWater, smooth(-0.02f, -0.25f, h));
            // Wet and muddy under the water, darker the deeper.
            const float underwater =
                smooth(terrain.waterLevel + 0.05f, terrain.waterLevel - terrain.waterDepth, h);
            Vec3 tint = Vec3(1.0f) * (1.0f - 0.45f * underwater);
            tint.z += 0.05f * underwater;
            // The hills a little darker and bluer with distance, under the fog.
            const float outside =
                std::max({std::abs(x) - terrain.halfSize, std::abs(z) - terrain.halfSize, 0.0f});
            tint *= 1.0f - 0.15f * smooth(0.0f, 60.0f, outside);
            Vertex v;
            v.position = {x, h, z};
            v.normal = normal;
            v.uv = {x, z};
            v.colour = {static_cast<std::uint8_t>(std::clamp(tint.x, 0.0f, 1.0f) * 255.0f),
                        static_cast<std::uint8_t>(std::clamp(tint.y, 0.0f, 1.0f) * 255.0f),
                        static_cast<std::uint8_t>(std::clamp(tint.z, 0.0f, 1.0f) * 255.0f),
                        static_cast<std::uint8_t>(sandy * 255.0f)};
            mesh.vertices.push_back(v);
        }
    }
    for (int j = 0; j + 1 < n; ++j) {
        for (int i = 0; i + 1 < n; ++i) {
            const std::uint32_t a = static_cast<std::uint32_t>(j * n + i);
            const std::uint32_t b = a + 1;
            const std::uint32_t c = a + static_cast<std::uint32_t>(n);
            const std::uint32_t d = c + 1;
            // cross(b - a, c - a) must point up: with x across and z along, (a, c, b) does.
            mesh.indices.insert(mesh.indices.end(), {a, c, b, b, c, d});
        }
    }
    return mesh;
}

MeshData buildWaterMesh(const Terrain& terrain) {
    MeshData mesh;
    const float cell = 2.0f;
    const float margin = 2.0f;
    const float reach = terrain.halfSize + 60.0f;
    auto covered = [&](float x, float z) {
        for (const Vec4& area : terrain.waterAreas) {
            Vec4 grown = area;
            // An area that meets the world's edge runs on out into the hills.
            if (area.x <= -terrain.halfSize + 0.01f) grown.x = -reach;
            if (area.y <= -terrain.halfSize + 0.01f) grown.y = -reach;
            if (area.z >= terrain.halfSize - 0.01f) grown.z = reach;
            if (area.w >= terrain.halfSize - 0.01f) grown.w = reach;
            if (x >= grown.x - margin && x <= grown.z + margin && z >= grown.y - margin &&
                z <= grown.w + margin) {
                return true;
            }
        }
        return false;
    };
    const int cells = static_cast<int>(std::ceil(reach * 2.0f / cell));
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            const float x0 = -reach + static_cast<float>(i) * cell;
            const float z0 = -reach + static_cast<float>(j) * cell;
            if (!covered(x0 + cell * 0.5f, z0 + cell * 0.5f)) continue;
            const std::uint32_t first = static_cast<std::uint32_t>(mesh.vertices.size());
            for (const Vec2 corner : {Vec2(x0, z0), Vec2(x0 + cell, z0), Vec2(x0, z0 + cell),
                                      Vec2(x0 + cell, z0 + cell)}) {
                Vertex v;
                v.position = {corner.x, 0.0f, corner.y};
                v.normal = kUp;
                v.uv = corner;
                mesh.vertices.push_back(v);
            }
            mesh.indices.insert(mesh.indices.end(),
                                {first, first + 2, first + 1, first + 1, first + 2, first + 3});
        }
    }
    return mesh;
}

}  // namespace rb
