/*
 * Gathers simple solids and flat panels into one list of vertices and triangles, then hands it
 * over as a mesh. Each shape sends its corners through vertex(), which applies the transform,
 * paint, texture band and part in force at that moment, so a change to these affects only what is
 * added later. Shapes need not wind their triangles with care, as long as their normals point
 * outwards: finish() turns each triangle to agree, drops collapsed ones and empties the builder's
 * mesh.
 */
#include "graphics/MeshData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rb {
namespace {

constexpr float kTau = 6.28318530718f;

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// A side and an up direction across a path heading along `tangent`.
void frameAcross(const Vec3& tangent, Vec3& side, Vec3& up) {
    // A tangent nearly parallel to the reference would give a cross product close to zero, with no
    // direction to normalise, so steep paths measure against forward instead. The tangent must be
    // of unit length for `up` to be so too.
    const Vec3 reference = std::abs(tangent.y) > 0.95f ? kForward : kUp;
    side = glm::normalize(glm::cross(reference, tangent));
    up = glm::cross(tangent, side);
}

}  // namespace

Vec3 MeshData::boundsMin() const {
    Vec3 low(std::numeric_limits<float>::max());
    for (const Vertex& v : vertices) low = glm::min(low, v.position);
    return vertices.empty() ? Vec3(0.0f) : low;
}

Vec3 MeshData::boundsMax() const {
    // lowest() is the most negative float; min() would be the smallest positive one and would hide
    // meshes lying wholly below zero.
    Vec3 high(std::numeric_limits<float>::lowest());
    for (const Vertex& v : vertices) high = glm::max(high, v.position);
    return vertices.empty() ? Vec3(0.0f) : high;
}

Vec2 MeshBuilder::banded(const Vec2& uv) const {
    // With the full range in force, v passes through unclamped and may run beyond 1, so a texture
    // can repeat along a shape. Inside a narrower band it stops at the band's end.
    if (bandFrom_ == 0.0f && bandTo_ == 1.0f) return uv;
    // Keep clear of the band's edges so filtering does not pick up the neighbouring band.
    const float margin = (bandTo_ - bandFrom_) * 0.2f;
    // A band from 0.25 to 0.5 has a margin of 0.05, so v runs from 0.3 to 0.45 and a v of 0.5
    // lands on 0.375.
    const float from = bandFrom_ + margin;
    const float to = bandTo_ - margin;
    return {uv.x, from + std::clamp(uv.y, 0.0f, 1.0f) * (to - from)};
}

std::uint32_t MeshBuilder::vertex(const Vec3& position, const Vec3& normal, const Vec2& uv) {
    Vertex v;
    v.position = Vec3(transform_ * Vec4(position, 1.0f));
    // The inverse transpose keeps normals square to their surface under uneven scaling, and
    // outward under mirroring, which finish() relies on. The transform must therefore be
    // invertible: flattening an axis to zero would break it.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform_)));
    const Vec3 n = normalMatrix * normal;
    // Callers may pass normals of any length. A zero one, as from a quad whose corners lie in a
    // line, falls back to up instead of dividing by zero.
    v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : kUp;
    v.uv = banded(uv);
    v.colour = {toByte(paint_.rgb.x), toByte(paint_.rgb.y), toByte(paint_.rgb.z),
                toByte(paint_.texture)};
    v.part = static_cast<float>(part_);
    mesh_.vertices.push_back(v);
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

// Every face gets four vertices of its own, since corners shared between faces could not hold the
// separate normals that keep the edges sharp.
void MeshBuilder::box(const Vec3& centre, const Vec3& size, float uvPerUnit) {
    const Vec3 h = size * 0.5f;
    // Each face: its normal and the two directions across it.
    const struct {
        Vec3 normal, across, upward;
    } faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vec3 c = centre + f.normal * h;
        const Vec3 a = f.across * h;
        const Vec3 u = f.upward * h;
        // Texture coordinates follow the face's real size before the transform: a side 2 units
        // long at 0.5 per unit spans 0 to 1.
        const float su = glm::length(a) * 2.0f * uvPerUnit;
        const float sv = glm::length(u) * 2.0f * uvPerUnit;
        const std::uint32_t i0 = vertex(c - a - u, f.normal, {0.0f, 0.0f});
        const std::uint32_t i1 = vertex(c + a - u, f.normal, {su, 0.0f});
        const std::uint32_t i2 = vertex(c + a + u, f.normal, {su, sv});
        const std::uint32_t i3 = vertex(c - a + u, f.normal, {0.0f, sv});
        mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2, i0, i2, i3});
    }
}

// Skins a tube over the rings: each ring is set square to the path, then joined to the next by two
// triangles a side. Three rings of 8 sides give 27 vertices and 32 triangles before caps. The
// normals follow each ring's outline only, not how the tube swells or narrows along its length.
void MeshBuilder::loft(const std::vector<Ring>& rings, int sides, bool capStart, bool capEnd,
                       float vPerUnit) {
    if (rings.size() < 2 || sides < 3) return;
    const std::size_t count = rings.size();
    std::vector<std::uint32_t> firsts;
    float along = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        // The heading at a ring runs from the ring before to the ring after, which eases bends;
        // the first and last rings use their single neighbour.
        const Vec3 ahead = rings[std::min(i + 1, count - 1)].centre;
        const Vec3 behind = rings[i == 0 ? 0 : i - 1].centre;
        Vec3 tangent = ahead - behind;
        tangent = glm::length(tangent) > 1e-6f ? glm::normalize(tangent) : kForward;
        Vec3 side, up;
        frameAcross(tangent, side, up);
        // Distance along the path, not ring number, drives v, so unevenly spaced rings do not
        // stretch the texture. After the loop it holds the full length, which the end cap uses.
        if (i > 0) along += glm::distance(rings[i].centre, rings[i - 1].centre);
        const Ring& r = rings[i];
        firsts.push_back(static_cast<std::uint32_t>(mesh_.vertices.size()));
        // One vertex more than there are sides: the last sits on the first but carries u = 1.5
        // instead of 0.5, so the texture does not run backwards across the seam at the top.
        for (int k = 0; k <= sides; ++k) {
            const float a = kTau * static_cast<float>(k) / static_cast<float>(sides);
            const float s = std::sin(a);
            const float c = std::cos(a);
            // The upper and lower halves may differ in height; they meet at the sides, where the
            // cosine is zero.
            const float halfHeight = c >= 0.0f ? r.halfHeightUp : r.halfHeightDown;
            const Vec3 offset = side * (s * r.halfWidth) + up * (c * halfHeight);
            // An ellipse's normal divides by the radii where its position multiplies by them. The
            // floor of 1e-4 lets a ring closed to a point still have a direction.
            const Vec3 normal =
                side * (s / std::max(r.halfWidth, 1e-4f)) + up * (c / std::max(halfHeight, 1e-4f));
            vertex(r.centre + offset, normal,
                   {0.5f + static_cast<float>(k) / static_cast<float>(sides), along * vPerUnit});
        }
    }
    for (std::size_t i = 0; i + 1 < count; ++i) {
        for (int k = 0; k < sides; ++k) {
            const std::uint32_t a = firsts[i] + k;
            const std::uint32_t b = firsts[i + 1] + k;
            mesh_.indices.insert(mesh_.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    }
    // A cap fans out from one new centre vertex and shares the ring's rim, so its shading blends
    // into the sides unless the mesh is finished faceted. The end ring must stand apart from its
    // neighbour, as the outward direction is normalised from the gap between them.
    auto cap = [&](std::size_t ringIndex, bool atStart) {
        const Vec3 ahead = rings[atStart ? 1 : count - 1].centre;
        const Vec3 behind = rings[atStart ? 0 : count - 2].centre;
        const Vec3 outward = glm::normalize(atStart ? behind - ahead : ahead - behind);
        const std::uint32_t centre =
            vertex(rings[ringIndex].centre, outward, {0.5f, atStart ? 0.0f : along * vPerUnit});
        for (int k = 0; k < sides; ++k) {
            const std::uint32_t a = firsts[ringIndex] + k;
            if (atStart) {
                mesh_.indices.insert(mesh_.indices.end(), {centre, a, a + 1});
            } else {
                mesh_.indices.insert(mesh_.indices.end(), {centre, a + 1, a});
            }
        }
    };
    if (capStart) cap(0, true);
    if (capEnd) cap(count - 1, false);
}

// Rows run from the top pole (theta 0) to the bottom one (half a turn), each with a repeated seam
// vertex. Radii must not be zero, since the normal divides by them.
void MeshBuilder::ellipsoid(const Vec3& centre, const Vec3& radii, int slices, int stacks) {
    const std::uint32_t first = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int s = 0; s <= stacks; ++s) {
        const float theta = 0.5f * kTau * static_cast<float>(s) / static_cast<float>(stacks);
        for (int j = 0; j <= slices; ++j) {
            const float phi = kTau * static_cast<float>(j) / static_cast<float>(slices);
            const Vec3 unit(std::sin(theta) * std::cos(phi), std::cos(theta),
                            std::sin(theta) * std::sin(phi));
            vertex(centre + unit * radii, unit / radii,
                   {static_cast<float>(j) / static_cast<float>(slices),
                    static_cast<float>(s) / static_cast<float>(stacks)});
        }
    }
    const std::uint32_t row = static_cast<std::uint32_t>(slices + 1);
    for (int s = 0; s < stacks; ++s) {
        for (int j = 0; j < slices; ++j) {
            const std::uint32_t a = first + s * row + j;
            const std::uint32_t b = a + row;
            // At each pole a whole row shares one point, so one triangle of each pair would be a
            // sliver and is left out: 8 slices and 4 stacks give 48 triangles, not 64.
            if (s > 0) mesh_.indices.insert(mesh_.indices.end(), {a, a + 1, b});
            if (s + 1 < stacks) mesh_.indices.insert(mesh_.indices.end(), {a + 1, b + 1, b});
        }
    }
}

void MeshBuilder::cone(const Vec3& base, float baseRadius, const Vec3& tip, float tipRadius,
                       int sides) {
    // A loft of two round rings. A tip radius of zero or less closes to a point and needs no cap,
    // while the base is always capped.
    Ring start{base, baseRadius, baseRadius, baseRadius};
    Ring end{tip, std::max(tipRadius, 0.0f), std::max(tipRadius, 0.0f), std::max(tipRadius, 0.0f)};
    loft({start, end}, sides, true, tipRadius > 0.0f, 1.0f);
}

void MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                       const Vec2& uvMin, const Vec2& uvMax) {
    // The corners go round the outline, and their order decides which way the quad faces; d takes
    // no part in the normal, so it should lie in the plane of the other three.
    const Vec3 normal = glm::cross(b - a, c - a);
    const std::uint32_t i0 = vertex(a, normal, {uvMin.x, uvMin.y});
    const std::uint32_t i1 = vertex(b, normal, {uvMax.x, uvMin.y});
    const std::uint32_t i2 = vertex(c, normal, {uvMax.x, uvMax.y});
    const std::uint32_t i3 = vertex(d, normal, {uvMin.x, uvMax.y});
    mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2, i0, i2, i3});
}

// Here `outward` decides the visible side whatever the order of the corners, because finish()
// winds the triangles to match it.
void MeshBuilder::quadFacing(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d,
                             const Vec3& outward, const Vec2& uvMin, const Vec2& uvMax) {
    const std::uint32_t i0 = vertex(a, outward, {uvMin.x, uvMin.y});
    const std::uint32_t i1 = vertex(b, outward, {uvMax.x, uvMin.y});
    const std::uint32_t i2 = vertex(c, outward, {uvMax.x, uvMax.y});
    const std::uint32_t i3 = vertex(d, outward, {uvMin.x, uvMax.y});
    mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2, i0, i2, i3});
}

// Two quads on the same corners with opposite normals: both start with the same winding, and
// finish() turns the second over.
void MeshBuilder::doubleSidedQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d) {
    const Vec3 normal = glm::cross(b - a, c - a);
    quadFacing(a, b, c, d, normal, {0.0f, 0.0f}, {1.0f, 1.0f});
    quadFacing(a, b, c, d, -normal, {0.0f, 0.0f}, {1.0f, 1.0f});
}

void MeshBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c) {
    const Vec3 normal = glm::cross(b - a, c - a);
    const std::uint32_t i0 = vertex(a, normal, {0.0f, 0.0f});
    const std::uint32_t i1 = vertex(b, normal, {1.0f, 0.0f});
    const std::uint32_t i2 = vertex(c, normal, {0.5f, 1.0f});
    mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2});
}

// Smooth meshes keep their shared vertices, while faceted ones get three of their own per
// triangle, so a quad's 4 become 6. The transform, paint, band and part stay set for the next
// mesh.
MeshData MeshBuilder::finish(bool faceted) {
    MeshData out;
    std::vector<Vertex>& in = mesh_.vertices;
    for (std::size_t t = 0; t + 2 < mesh_.indices.size(); t += 3) {
        std::uint32_t i0 = mesh_.indices[t];
        std::uint32_t i1 = mesh_.indices[t + 1];
        std::uint32_t i2 = mesh_.indices[t + 2];
        const Vec3 face =
            glm::cross(in[i1].position - in[i0].position, in[i2].position - in[i0].position);
        // The length is twice the triangle's area. Only the triangle is skipped: in a smooth mesh
        // its vertices stay, as removing them would shift the later indices.
        if (glm::length(face) < 1e-10f) continue;  // a sliver where a ring closes to a point
        // The shapes say which way is out through their normals; make the winding agree.
        const Vec3 intended = in[i0].normal + in[i1].normal + in[i2].normal;
        if (glm::dot(face, intended) < 0.0f) std::swap(i1, i2);
        if (faceted) {
            // Worked out again because the swap above may have reversed the face.
            const Vec3 n = glm::normalize(
                glm::cross(in[i1].position - in[i0].position, in[i2].position - in[i0].position));
            for (const std::uint32_t i : {i0, i1, i2}) {
                Vertex v = in[i];
                v.normal = n;
                out.vertices.push_back(v);
                out.indices.push_back(static_cast<std::uint32_t>(out.vertices.size() - 1));
            }
        } else {
            out.indices.insert(out.indices.end(), {i0, i1, i2});
        }
    }
    if (!faceted) out.vertices = std::move(in);
    // The reset must come last: `in` refers to this mesh's own vertices.
    mesh_ = MeshData{};
    return out;
}

}  // namespace rb
