// Meshes as the renderer keeps them on the CPU, and a builder of low-poly shapes.
//
// Every vertex says which part of its model it belongs to. A part is a rigid piece (a leg, the
// jaw, a tail segment) that the procedural animation turns about its pivot; the GL renderer
// hands the part matrices to the vertex shader, so a posed model still draws in one call.
//
// A vertex colour tints the model; its alpha says how much of the material's texture shows
// (1: texture times colour, 0: the plain colour), so teeth and eyes stay white and yellow on
// any skin.
//
// Winding: seen from outside, cross(b - a, c - a) of a triangle points out of the surface,
// which in our left-handed world means clockwise on screen; the GL renderer culls with that.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "base/Math.h"

namespace rb {

struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    Vec2 uv{0.0f};
    std::array<std::uint8_t, 4> colour{255, 255, 255, 255};
    float part = 0.0f;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // The box around every vertex, in the mesh's own space.
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
};

// A colour for the builder: rgb 0..1, and how much texture shows through.
struct Paint {
    Vec3 rgb{1.0f};
    float texture = 1.0f;
};

// One ring of a loft: a cross-section across the path, centred on `centre`, with half-widths
// sideways and half-heights above and below (a crocodile is flatter underneath than on top).
struct Ring {
    Vec3 centre{0.0f};
    float halfWidth = 0.5f;
    float halfHeightUp = 0.5f;
    float halfHeightDown = 0.5f;
};

class MeshBuilder {
public:
    // What the next shapes are made of.
    void setPart(int part) { part_ = part; }
    void setPaint(Paint paint) { paint_ = paint; }
    // Where the next shapes sit in the mesh (applied on top of their own placement).
    void setTransform(const Mat4& transform) { transform_ = transform; }
    // The band of the texture (v from..to) the next shapes map into; textures of people and
    // animals are laid out in bands (skin, clothes, hair...).
    void setBand(float vFrom, float vTo) {
        bandFrom_ = vFrom;
        bandTo_ = vTo;
    }

    // A box with flat faces; uvPerUnit sets how many texture repeats per unit on each face.
    void box(const Vec3& centre, const Vec3& size, float uvPerUnit = 1.0f);
    // A tube through rings along a path, each ring `sides` around; u runs around (0.5 on
    // top), v along. Closed with a point at each end when capStart / capEnd.
    void loft(const std::vector<Ring>& rings, int sides, bool capStart, bool capEnd,
              float vPerUnit = 1.0f);
    // A flat-shaded ellipsoid.
    void ellipsoid(const Vec3& centre, const Vec3& radii, int slices, int stacks);
    // A cone or truncated cone from a base to a tip point.
    void cone(const Vec3& base, float baseRadius, const Vec3& tip, float tipRadius, int sides);
    // A quad facing `normal` (its corners a, b, c, d in order round the face).
    void quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec2& uvMin,
              const Vec2& uvMax);
    // The same, facing `outward` whatever order the corners come in.
    void quadFacing(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward,
                    const Vec2& uvMin, const Vec2& uvMax);
    // A triangle, flat.
    void triangle(const Vec3& a, const Vec3& b, const Vec3& c);
    // A leaf or blade seen from both sides.
    void doubleSidedQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d);

    // Turns smooth shading into facets: each triangle gets its own vertices and face normal.
    // Our models are low-poly; facets read better on a small screen than smoothed blobs.
    MeshData finish(bool faceted = true);

private:
    std::uint32_t vertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
    Vec2 banded(const Vec2& uv) const;

    MeshData mesh_;
    Mat4 transform_{1.0f};
    Paint paint_;
    int part_ = 0;
    float bandFrom_ = 0.0f;
    float bandTo_ = 1.0f;
};

}  // namespace rb
