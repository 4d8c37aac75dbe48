#include "graphics/TerrainMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

float latticeValue(int x, int z, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(z) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Smooth value noise, 0 to 1, on a lattice of cells `cell` metres wide.
float valueNoise(float x, float z, float cell, std::uint32_t salt) {
    const float fx = x / cell;
    const float fz = z / cell;
    const int x0 = static_cast<int>(std::floor(fx));
    const int z0 = static_cast<int>(std::floor(fz));
    const float tx = smooth(0.0f, 1.0f, fx - static_cast<float>(x0));
    const float tz = smooth(0.0f, 1.0f, fz - static_cast<float>(z0));
    const float a = latticeValue(x0, z0, salt);
    const float b = latticeValue(x0 + 1, z0, salt);
    const float c = latticeValue(x0, z0 + 1, salt);
    const float d = latticeValue(x0 + 1, z0 + 1, salt);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * tz;
}

// Broad patches of lighter, darker and drier grass, metres across: the ground's texture keeps
// the fine detail, and these hide where it repeats.
Vec3 grassPatches(float x, float z) {
    const float broad = valueNoise(x, z, 4.8f, 1) * 0.6f + valueNoise(x, z, 2.4f, 2) * 0.3f +
                        valueNoise(x, z, 1.2f, 3) * 0.1f;
    Vec3 patches(0.9f + 0.2f * broad);
    patches.x += 0.05f * smooth(0.55f, 0.8f, valueNoise(x, z, 6.3f, 4));
    return patches;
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

// The grid lines a level of detail keeps between `from` and `to`: every `step`th, and the last.
std::vector<int> keptLines(int from, int to, int step) {
    std::vector<int> kept;
    for (int line = from; line < to; line += step) kept.push_back(line);
    kept.push_back(to);
    return kept;
}

// What a level's triangles show at the vertices it leaves out: the height and the sand,
// interpolated across the kept cell that covers them.
float levelError(const MeshData& mesh, int n, const std::vector<int>& columns,
                 const std::vector<int>& rows) {
    float error = 0.0f;
    auto at = [&](int i, int j) -> const Vertex& {
        return mesh.vertices[static_cast<std::size_t>(j) * static_cast<std::size_t>(n) +
                             static_cast<std::size_t>(i)];
    };
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            const int i0 = columns[c], i1 = columns[c + 1], j0 = rows[r], j1 = rows[r + 1];
            for (int j = j0; j <= j1; ++j) {
                for (int i = i0; i <= i1; ++i) {
                    const float u = static_cast<float>(i - i0) / static_cast<float>(i1 - i0);
                    const float v = static_cast<float>(j - j0) / static_cast<float>(j1 - j0);
                    // The cell's two triangles split it from (i1, j0) to (i0, j1).
                    const Vertex& a = at(i0, j0);
                    const Vertex& b = at(i1, j0);
                    const Vertex& c2 = at(i0, j1);
                    const Vertex& d = at(i1, j1);
                    float wa = 0, wb = 0, wc = 0, wd = 0;
                    if (u + v <= 1.0f) {
                        wa = 1.0f - u - v;
                        wb = u;
                        wc = v;
                    } else {
                        wd = u + v - 1.0f;
                        wb = 1.0f - v;
                        wc = 1.0f - u;
                    }
                    const float height = wa * a.position.y + wb * b.position.y +
                                         wc * c2.position.y + wd * d.position.y;
                    const float sand = (wa * static_cast<float>(a.colour[3]) +
                                        wb * static_cast<float>(b.colour[3]) +
                                        wc * static_cast<float>(c2.colour[3]) +
                                        wd * static_cast<float>(d.colour[3])) /
                                       255.0f;
                    const Vertex& real = at(i, j);
                    error =
                        std::max({error, std::abs(height - real.position.y),
                                  std::abs(sand - static_cast<float>(real.colour[3]) / 255.0f)});
                }
            }
        }
    }
    return error;
}

using LevelIndices = std::array<std::vector<std::uint32_t>, kLandLevels>;

// The patch of cells [i0, i1) x [j0, j1) of the land's n x n grid: its skirt's vertices
// appended to the mesh, and its indices at every level appended to that level's (its runs
// start within them). The first and last `outer` grid lines each way are the hills' (wide
// apart already): a level keeps every one of them and thins only the world's lines, a metre
// apart. Without that, a hill patch along the bounds would keep its metre-wide slivers at
// every level, the costliest triangles a rasteriser is given.
LandPatch addPatch(MeshData& mesh, LevelIndices& byLevel, LevelIndices& skirtsByLevel, int n,
                   int outer, int i0, int j0, int i1, int j1) {
    LandPatch patch;
    patch.boundsMin = Vec3(std::numeric_limits<float>::max());
    patch.boundsMax = Vec3(std::numeric_limits<float>::lowest());
    auto index = [n](int i, int j) { return static_cast<std::uint32_t>(j * n + i); };
    for (int j = j0; j <= j1; ++j) {
        for (int i = i0; i <= i1; ++i) {
            patch.boundsMin = glm::min(patch.boundsMin, mesh.vertices[index(i, j)].position);
            patch.boundsMax = glm::max(patch.boundsMax, mesh.vertices[index(i, j)].position);
        }
    }
    // The skirt hangs below every edge vertex, deeper than the patch is tall, so it reaches
    // under any crack beside it.
    const float drop = 0.5f + (patch.boundsMax.y - patch.boundsMin.y);
    patch.boundsMin.y -= drop;
    struct Edge {
        std::vector<std::uint32_t> top;  // the edge's grid vertices in order
        std::uint32_t firstBelow = 0;    // their copies hanging below, in the same order
        Vec3 outward{0.0f};
    };
    std::array<Edge, 4> edges;
    for (int i = i0; i <= i1; ++i) edges[0].top.push_back(index(i, j0));
    for (int i = i0; i <= i1; ++i) edges[1].top.push_back(index(i, j1));
    for (int j = j0; j <= j1; ++j) edges[2].top.push_back(index(i0, j));
    for (int j = j0; j <= j1; ++j) edges[3].top.push_back(index(i1, j));
    edges[0].outward = {0, 0, -1};
    edges[1].outward = {0, 0, 1};
    edges[2].outward = {-1, 0, 0};
    edges[3].outward = {1, 0, 0};
    for (Edge& edge : edges) {
        edge.firstBelow = static_cast<std::uint32_t>(mesh.vertices.size());
        for (const std::uint32_t top : edge.top) {
            Vertex below = mesh.vertices[top];
            below.position.y -= drop;
            mesh.vertices.push_back(below);
        }
    }

    const auto hills = [n, outer](int from, int to) { return from < outer || to > n - 1 - outer; };
    for (int level = 0; level < kLandLevels; ++level) {
        const int columnStep = hills(i0, i1) ? 1 : 1 << level;
        const int rowStep = hills(j0, j1) ? 1 : 1 << level;
        const std::vector<int> columns = keptLines(i0, i1, columnStep);
        const std::vector<int> rows = keptLines(j0, j1, rowStep);
        IndexRun& run = patch.levels[static_cast<std::size_t>(level)];
        std::vector<std::uint32_t>& indices = byLevel[static_cast<std::size_t>(level)];
        run.firstIndex = static_cast<int>(indices.size());
        for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
            for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
                const std::uint32_t a = index(columns[c], rows[r]);
                const std::uint32_t b = index(columns[c + 1], rows[r]);
                const std::uint32_t c2 = index(columns[c], rows[r + 1]);
                const std::uint32_t d = index(columns[c + 1], rows[r + 1]);
                // cross(b - a, c - a) must point up: with x across and z along, (a, c, b) does.
                indices.insert(indices.end(), {a, c2, b, b, c2, d});
            }
        }
        run.indexCount = static_cast<int>(indices.size()) - run.firstIndex;
        std::vector<std::uint32_t>& skirtIndices = skirtsByLevel[static_cast<std::size_t>(level)];
        for (std::size_t e = 0; e < edges.size(); ++e) {
            const Edge& edge = edges[e];
            // Edges 0 and 1 run along the columns, 2 and 3 along the rows.
            const int edgeStep = e < 2 ? columnStep : rowStep;
            patch.edgeSteps[static_cast<std::size_t>(level)][e] = edgeStep;
            IndexRun& skirt = patch.skirts[static_cast<std::size_t>(level)][e];
            skirt.firstIndex = static_cast<int>(skirtIndices.size());
            const std::vector<int> kept =
                keptLines(0, static_cast<int>(edge.top.size()) - 1, edgeStep);
            for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
                const std::uint32_t p0 = edge.top[static_cast<std::size_t>(kept[k])];
                const std::uint32_t p1 = edge.top[static_cast<std::size_t>(kept[k + 1])];
                const std::uint32_t q0 = edge.firstBelow + static_cast<std::uint32_t>(kept[k]);
                const std::uint32_t q1 = edge.firstBelow + static_cast<std::uint32_t>(kept[k + 1]);
                const Vec3 facing =
                    glm::cross(mesh.vertices[p1].position - mesh.vertices[p0].position,
                               mesh.vertices[q0].position - mesh.vertices[p0].position);
                if (glm::dot(facing, edge.outward) >= 0.0f) {
                    skirtIndices.insert(skirtIndices.end(), {p0, p1, q0, p1, q1, q0});
                } else {
                    skirtIndices.insert(skirtIndices.end(), {p0, q0, p1, p1, q0, q1});
                }
            }
            skirt.indexCount = static_cast<int>(skirtIndices.size()) - skirt.firstIndex;
        }
        patch.errors[static_cast<std::size_t>(level)] =
            level == 0 ? 0.0f : levelError(mesh, n, columns, rows);
    }
    return patch;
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

MeshData buildLandMesh(const Terrain& terrain, std::vector<LandPatch>* patches) {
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
            Vec3 tint =
                glm::mix(grassPatches(x, z), Vec3(1.0f), sandy) * (1.0f - 0.45f * underwater);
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
    // The hills beyond the bounds are patches of their own, so the world's flat land can lose
    // detail without them.
    const int outer = static_cast<int>(std::count_if(
        lines.begin(), lines.end(), [&](float line) { return line < -terrain.halfSize; }));
    std::vector<int> splits{0};
    for (int line = outer; line < n - 1 - outer; line += kLandPatchCells) splits.push_back(line);
    splits.push_back(n - 1 - outer);
    splits.push_back(n - 1);
    splits.erase(std::unique(splits.begin(), splits.end()), splits.end());
    // The indices level by level, each level's patches in order, so that neighbours drawn at
    // one level are one run of indices, and one draw; then the skirts the same way, each
    // patch's four edges in a row.
    LevelIndices byLevel;
    LevelIndices skirtsByLevel;
    std::vector<LandPatch> made;
    const int across = static_cast<int>(splits.size()) - 1;
    for (int j = 0; j < across; ++j) {
        for (int i = 0; i < across; ++i) {
            const auto at = [](int k) { return static_cast<std::size_t>(k); };
            LandPatch patch = addPatch(mesh, byLevel, skirtsByLevel, n, outer, splits[at(i)],
                                       splits[at(j)], splits[at(i + 1)], splits[at(j + 1)]);
            const int here = j * across + i;
            patch.neighbours = {j > 0 ? here - across : -1, j + 1 < across ? here + across : -1,
                                i > 0 ? here - 1 : -1, i + 1 < across ? here + 1 : -1};
            made.push_back(patch);
        }
    }
    for (std::size_t level = 0; level < kLandLevels; ++level) {
        const int base = static_cast<int>(mesh.indices.size());
        for (LandPatch& patch : made) patch.levels[level].firstIndex += base;
        mesh.indices.insert(mesh.indices.end(), byLevel[level].begin(), byLevel[level].end());
    }
    for (std::size_t level = 0; level < kLandLevels; ++level) {
        const int base = static_cast<int>(mesh.indices.size());
        for (LandPatch& patch : made) {
            for (IndexRun& skirt : patch.skirts[level]) skirt.firstIndex += base;
        }
        mesh.indices.insert(mesh.indices.end(), skirtsByLevel[level].begin(),
                            skirtsByLevel[level].end());
    }
    if (patches != nullptr) *patches = std::move(made);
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
