// The shapes of colliders as they stand in the world, and the tests between them that the
// physics step, the character controller and the line test use: the gap between two shapes,
// which way and how far to push one out of another, and where a line first meets a shape.
//
// Spheres and capsules are both a core segment with a radius round it (a sphere's segment has
// no length), so every test is one of three: core against core (closest points of two
// segments), core against box (the box's signed distance, which is convex along a segment, so
// its lowest point is found by a golden-section search) and box against box (separating axes).
#pragma once

#include "base/Math.h"

namespace rb {

enum class ColliderShape { Sphere = 0, Box = 1, Capsule = 2 };

struct Aabb {
    Vec3 min{0.0f};
    Vec3 max{0.0f};

    bool overlaps(const Aabb& other) const {
        return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
               other.min.y <= max.y && min.z <= other.max.z && other.min.z <= max.z;
    }
    Aabb expanded(float by) const { return {min - Vec3(by), max + Vec3(by)}; }
    Aabb merged(const Aabb& other) const {
        return {glm::min(min, other.min), glm::max(max, other.max)};
    }
};

struct WorldShape {
    bool isBox = false;
    // Box: its centre, unit axes and half extents along them.
    Vec3 center{0.0f};
    Vec3 axes[3]{kRight, kUp, kForward};
    Vec3 halfExtents{0.0f};
    // Sphere and capsule: the core segment from `a` to `b` and the radius round it.
    Vec3 a{0.0f};
    Vec3 b{0.0f};
    float radius = 0.0f;

    static WorldShape sphere(const Vec3& centre, float radius);
    static WorldShape capsule(const Vec3& a, const Vec3& b, float radius);
    static WorldShape box(const Vec3& centre, const Vec3 (&axes)[3], const Vec3& halfExtents);

    Aabb bounds() const;
    // The height of the shape's lowest point.
    float lowestY() const;
    void translate(const Vec3& by);

    bool operator==(const WorldShape&) const = default;
};

// The distance between two shapes; zero or less when they overlap. For two boxes it is the
// widest gap along a separating axis, which never exceeds the true distance.
float shapeGap(const WorldShape& s, const WorldShape& t);

// Whether `s` overlaps `t`, and if so the unit direction (pointing from `t` towards `s`) and
// the distance that move `s` out until the two just touch.
bool shapePenetration(const WorldShape& s, const WorldShape& t, Vec3& normal, float& depth);

// Where a line from `from` along the unit direction `dir` first enters the shape within
// `maxDistance`: its distance and the surface normal there. A line that starts inside the
// shape does not hit it.
bool rayShape(const WorldShape& shape, const Vec3& from, const Vec3& dir, float maxDistance,
              float& distance, Vec3& normal);

}  // namespace rb
