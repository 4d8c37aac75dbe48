/*
 * Measures gaps, overlaps and line hits between world-space shapes. shapeGap() and
 * shapePenetration() pick one of three helpers by whether each shape is a box: closest points of
 * two core segments, a search along a core for its deepest point in a box, or separating axes.
 * Core results are distances from the bare segment, so the callers subtract the radii. rayShape()
 * stands apart: it clips the line against a box's faces, or solves for the end spheres and
 * cylinder of a capsule. Nothing here keeps state between calls.
 */
#include "physics/CollisionGeometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rb {
namespace {

constexpr float kTiny = 1e-6f;

Vec3 toBoxLocal(const WorldShape& box, const Vec3& p) {
    // The axes are of unit length and perpendicular, so three dot products undo the box's rotation
    // and lengths stay the same in both frames.
    const Vec3 d = p - box.center;
    return {glm::dot(d, box.axes[0]), glm::dot(d, box.axes[1]), glm::dot(d, box.axes[2])};
}

Vec3 fromBoxLocal(const WorldShape& box, const Vec3& v) {
    return box.axes[0] * v.x + box.axes[1] * v.y + box.axes[2] * v.z;
}

// Zero counts as positive, so a point exactly in the middle of a box still gets a usable direction
// out.
float signOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Signed distance from a point (in the box's frame) to the box surface, negative inside, and
// the direction in which it grows fastest.
float boxSignedDistance(const Vec3& p, const Vec3& half, Vec3* gradient) {
    // Per axis, how far the point lies beyond the face, negative when within it. For half extents
    // of 1 and p = (3, 0.5, 0), q is (2, -0.5, -1): only x counts as outside and the distance is
    // 2.
    const Vec3 q = glm::abs(p) - half;
    const Vec3 outside = glm::max(q, Vec3(0.0f));
    const float outsideLength = glm::length(outside);
    if (outsideLength > 0.0f) {
        if (gradient != nullptr) {
            *gradient =
                Vec3(outside.x * signOf(p.x), outside.y * signOf(p.y), outside.z * signOf(p.z)) /
                outsideLength;
        }
        return outsideLength;
    }
    // Inside: the nearest face is the one along the axis with the largest (least negative) q.
    int axis = 0;
    // With half extents (1, 2, 3) and p = (0.5, 0, 0), q is (-0.5, -2, -3): x is nearest, the
    // result is -0.5 and the gradient points along +x. Ties keep the earlier axis.
    if (q.y > q[axis]) axis = 1;
    if (q.z > q[axis]) axis = 2;
    if (gradient != nullptr) {
        *gradient = Vec3(0.0f);
        (*gradient)[axis] = signOf(p[axis]);
    }
    return q[axis];
}

// Closest points of segments p1-q1 and p2-q2.
void closestOnSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1,
                       Vec3& c2) {
    // Minimises the distance between p1 + s * d1 and p2 + t * d2 with s and t held in 0..1.
    // Segments with almost no length, as spheres and single points have, are handled separately,
    // because a or e would otherwise be a zero divisor.
    const Vec3 d1 = q1 - p1;
    const Vec3 d2 = q2 - p2;
    const Vec3 r = p1 - p2;
    const float a = glm::dot(d1, d1);
    const float e = glm::dot(d2, d2);
    const float f = glm::dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= kTiny && e <= kTiny) {
        // Two points.
    } else if (a <= kTiny) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= kTiny) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // A tiny denom means nearly parallel segments, where many pairs are equally close; s =
            // 0 is as good a start as another and t follows from it.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t has to be clamped, the s found for the free t no longer fits, so the best s
            // for that end point is worked out again. Skipping this would return a pair that is
            // not the closest.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Direction to separate two shapes whose centres coincide: sideways, as a mover expects.
Vec3 fallbackNormal(const WorldShape& s, const WorldShape& t) {
    // Reached when the closest points of two cores coincide and so give no direction. The line
    // between the centres serves instead, and kRight when those coincide too, so the caller gets a
    // unit vector in each case.
    Vec3 d = s.center - t.center;
    if (glm::length(d) > kTiny) return glm::normalize(d);
    d = Vec3(d.x, 0.0f, d.z);
    return glm::length(d) > kTiny ? glm::normalize(d) : kRight;
}

// The point of a core segment deepest in (or nearest to) a box, with its signed distance and
// the outward direction there, in world space.
float coreBoxDistance(const WorldShape& core, const WorldShape& box, Vec3* outward) {
    // Moving both ends into the box's frame once lets each sample of the search be a plain
    // interpolation between them.
    const Vec3 la = toBoxLocal(box, core.a);
    const Vec3 lb = toBoxLocal(box, core.b);
    const auto at = [&](float t) {
        return boxSignedDistance(la + (lb - la) * t, box.halfExtents, nullptr);
    };
    float bestT = 0.0f;
    float best = at(0.0f);
    if (glm::length(lb - la) > kTiny) {
        // The ends are measured exactly because the search below only closes in on them; a later
        // candidate must be strictly lower to replace an earlier one.
        const float endB = at(1.0f);
        if (endB < best) {
            best = endB;
            bestT = 1.0f;
        }
        // The signed distance of a convex box is convex along a line, so a golden-section
        // search finds its lowest point.
        constexpr float kGolden = 0.618034f;
        float lo = 0.0f;
        float hi = 1.0f;
        float x1 = hi - kGolden * (hi - lo);
        float x2 = lo + kGolden * (hi - lo);
        float f1 = at(x1);
        float f2 = at(x2);
        // The two inner samples sit at about 0.382 and 0.618 of the interval. Dropping the part
        // beyond the higher one leaves the other where the next round needs a sample, so a round
        // costs one new evaluation. After 28 rounds the interval is about 0.0000014 of the
        // segment.
        for (int i = 0; i < 28; ++i) {
            if (f1 < f2) {
                hi = x2;
                x2 = x1;
                f2 = f1;
                x1 = hi - kGolden * (hi - lo);
                f1 = at(x1);
            } else {
                lo = x1;
                x1 = x2;
                f1 = f2;
                x2 = lo + kGolden * (hi - lo);
                f2 = at(x2);
            }
        }
        const float mid = 0.5f * (lo + hi);
        const float fm = at(mid);
        if (fm < best) {
            best = fm;
            bestT = mid;
        }
    }
    if (outward != nullptr) {
        Vec3 gradient(0.0f);
        boxSignedDistance(la + (lb - la) * bestT, box.halfExtents, &gradient);
        *outward = fromBoxLocal(box, gradient);
    }
    return best;
}

// Widest gap between two boxes along their separating axes, and that axis.
float boxBoxGap(const WorldShape& s, const WorldShape& t, Vec3* axisOut) {
    // A gap above zero on one axis proves the boxes apart. When they overlap, the largest gap is
    // the least negative one, so its axis is the shortest way out. Unit cubes with centres (0.9,
    // 0.2, 0) apart give -0.1 on x, -0.8 on y and -1 on z: x wins with a depth of 0.1.
    const Vec3 d = t.center - s.center;
    float best = -std::numeric_limits<float>::max();
    Vec3 bestAxis = kUp;
    const auto test = [&](Vec3 axis, float preferBy) {
        const float length = glm::length(axis);
        if (length < 1e-4f) return;  // parallel edges give no axis
        axis /= length;
        // rs and rt are half the length of each box's shadow on the axis.
        float rs = 0.0f;
        float rt = 0.0f;
        for (int i = 0; i < 3; ++i) {
            rs += s.halfExtents[i] * std::abs(glm::dot(s.axes[i], axis));
            rt += t.halfExtents[i] * std::abs(glm::dot(t.axes[i], axis));
        }
        const float gap = std::abs(glm::dot(d, axis)) - rs - rt;
        if (gap > best + preferBy) {
            best = gap;
            bestAxis = axis;
        }
    };
    for (int i = 0; i < 3; ++i) test(s.axes[i], 0.0f);
    for (int i = 0; i < 3; ++i) test(t.axes[i], 0.0f);
    // Edge axes only win clearly, so a box resting on a face is pushed out along the face.
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) test(glm::cross(s.axes[i], t.axes[j]), 1e-3f);
    }
    if (axisOut != nullptr) *axisOut = bestAxis;
    return best;
}

bool raySphere(const Vec3& centre, float radius, const Vec3& from, const Vec3& dir,
               float& distance) {
    // Solves for the nearer crossing of the sphere, relying on dir having unit length. With the
    // centre 5 ahead and radius 1, c = 24, b = -5 and disc = 1, so the distance is 5 - 1 = 4.
    const Vec3 m = from - centre;
    const float c = glm::dot(m, m) - radius * radius;
    if (c <= 0.0f) return false;  // starts inside
    const float b = glm::dot(m, dir);
    if (b > 0.0f) return false;  // pointing away
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    distance = -b - std::sqrt(disc);
    return true;
}

}  // namespace

WorldShape WorldShape::sphere(const Vec3& centre, float radius) {
    WorldShape shape;
    shape.center = centre;
    shape.a = centre;
    shape.b = centre;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::capsule(const Vec3& a, const Vec3& b, float radius) {
    WorldShape shape;
    shape.center = 0.5f * (a + b);
    shape.a = a;
    shape.b = b;
    shape.radius = radius;
    return shape;
}

WorldShape WorldShape::box(const Vec3& centre, const Vec3 (&axes)[3], const Vec3& halfExtents) {
    WorldShape shape;
    shape.isBox = true;
    shape.center = centre;
    // The core fields are filled for boxes as well, so that translate() and the member-by-member
    // equality work on every shape without asking its kind.
    shape.a = centre;
    shape.b = centre;
    for (int i = 0; i < 3; ++i) shape.axes[i] = axes[i];
    shape.halfExtents = halfExtents;
    return shape;
}

Aabb WorldShape::bounds() const {
    if (!isBox) return {glm::min(a, b) - Vec3(radius), glm::max(a, b) + Vec3(radius)};
    Vec3 extent(0.0f);
    // Each axis adds its reach along x, y and z. A unit cube turned 45 degrees about y reaches 0.5
    // * 0.707 twice, about 0.707, along x.
    for (int i = 0; i < 3; ++i) extent += glm::abs(axes[i]) * halfExtents[i];
    return {center - extent, center + extent};
}

float WorldShape::lowestY() const {
    if (!isBox) return std::min(a.y, b.y) - radius;
    float drop = 0.0f;
    for (int i = 0; i < 3; ++i) drop += std::abs(axes[i].y) * halfExtents[i];
    return center.y - drop;
}

void WorldShape::translate(const Vec3& by) {
    center += by;
    a += by;
    b += by;
}

float shapeGap(const WorldShape& s, const WorldShape& t) {
    if (s.isBox && t.isBox) return boxBoxGap(s, t, nullptr);
    if (!s.isBox && !t.isBox) {
        Vec3 cs;
        Vec3 ct;
        closestOnSegments(s.a, s.b, t.a, t.b, cs, ct);
        return glm::length(cs - ct) - s.radius - t.radius;
    }
    const WorldShape& core = s.isBox ? t : s;
    const WorldShape& box = s.isBox ? s : t;
    return coreBoxDistance(core, box, nullptr) - core.radius;
}

bool shapePenetration(const WorldShape& s, const WorldShape& t, Vec3& normal, float& depth) {
    if (s.isBox && t.isBox) {
        Vec3 axis;
        const float gap = boxBoxGap(s, t, &axis);
        if (gap >= 0.0f) return false;
        // The separating axis has an arbitrary sign; it is turned to point from `t` to `s`, as the
        // caller is promised.
        normal = glm::dot(s.center - t.center, axis) < 0.0f ? -axis : axis;
        depth = -gap;
        return true;
    }
    if (!s.isBox && !t.isBox) {
        Vec3 cs;
        Vec3 ct;
        closestOnSegments(s.a, s.b, t.a, t.b, cs, ct);
        const float distance = glm::length(cs - ct);
        const float gap = distance - s.radius - t.radius;
        if (gap >= 0.0f) return false;
        normal = distance > kTiny ? (cs - ct) / distance : fallbackNormal(s, t);
        depth = -gap;
        return true;
    }
    const bool coreMoves = !s.isBox;
    const WorldShape& core = coreMoves ? s : t;
    const WorldShape& box = coreMoves ? t : s;
    Vec3 outward;
    const float gap = coreBoxDistance(core, box, &outward) - core.radius;
    if (gap >= 0.0f) return false;
    // coreBoxDistance() points out of the box towards the core. That is already right when `s` is
    // the core; when `s` is the box it must move the other way.
    normal = coreMoves ? outward : -outward;
    depth = -gap;
    return true;
}

bool rayShape(const WorldShape& shape, const Vec3& from, const Vec3& dir, float maxDistance,
              float& distance, Vec3& normal) {
    if (shape.isBox) {
        const Vec3 o = toBoxLocal(shape, from);
        const Vec3 d(glm::dot(dir, shape.axes[0]), glm::dot(dir, shape.axes[1]),
                     glm::dot(dir, shape.axes[2]));
        // The line is inside the box while it is between all three pairs of faces: from the latest
        // entry to the earliest exit. With half extent 1, a start at -5 and direction +1, the x
        // pair gives 4 to 6, entered through the -1 face.
        float tEnter = -std::numeric_limits<float>::max();
        float tExit = std::numeric_limits<float>::max();
        int enterAxis = 0;
        float enterSign = 1.0f;
        for (int i = 0; i < 3; ++i) {
            const float h = shape.halfExtents[i];
            // Parallel to this pair of faces: the line is between them along its whole length or
            // not at all, and dividing by d would be meaningless.
            if (std::abs(d[i]) < 1e-9f) {
                if (o[i] < -h || o[i] > h) return false;
                continue;
            }
            float t1 = (-h - o[i]) / d[i];
            float t2 = (h - o[i]) / d[i];
            float faceSign = -1.0f;  // entering through the -h face
            if (t1 > t2) {
                std::swap(t1, t2);
                faceSign = 1.0f;
            }
            if (t1 > tEnter) {
                tEnter = t1;
                enterAxis = i;
                enterSign = faceSign;
            }
            tExit = std::min(tExit, t2);
            if (tEnter > tExit) return false;
        }
        if (tEnter < 0.0f || tEnter > maxDistance) return false;  // behind, inside or too far
        distance = tEnter;
        normal = shape.axes[enterAxis] * enterSign;
        return true;
    }

    const Vec3 axisVector = shape.b - shape.a;
    const float length = glm::length(axisVector);
    // Starting inside the core's reach: no hit.
    {
        // Passing `from` twice makes a segment without length, so the closest-point helper gives
        // the distance from the start to the core.
        Vec3 onCore;
        Vec3 self;
        closestOnSegments(shape.a, shape.b, from, from, onCore, self);
        if (glm::length(from - onCore) <= shape.radius) return false;
    }
    float best = std::numeric_limits<float>::max();
    Vec3 bestNormal(0.0f);
    const auto consider = [&](float t, const Vec3& surfaceCentre) {
        // Keeps the earliest crossing. The halves of the end spheres buried in the capsule need no
        // special care, since a line from outside meets the outer surface first.
        if (t < 0.0f || t >= best) return;
        best = t;
        bestNormal = glm::normalize(from + dir * t - surfaceCentre);
    };
    float t = 0.0f;
    if (raySphere(shape.a, shape.radius, from, dir, t)) consider(t, shape.a);
    if (length > kTiny) {
        if (raySphere(shape.b, shape.radius, from, dir, t)) consider(t, shape.b);
        // The cylinder between the two end spheres.
        const Vec3 u = axisVector / length;
        const Vec3 m = from - shape.a;
        const Vec3 mPerp = m - glm::dot(m, u) * u;
        const Vec3 dPerp = dir - glm::dot(dir, u) * u;
        const float qa = glm::dot(dPerp, dPerp);
        // Leaving out the part along the axis turns the cylinder into a circle. A line almost
        // parallel to the axis has no such part left and can enter through the end spheres alone.
        if (qa > 1e-12f) {
            const float qb = 2.0f * glm::dot(mPerp, dPerp);
            const float qc = glm::dot(mPerp, mPerp) - shape.radius * shape.radius;
            const float disc = qb * qb - 4.0f * qa * qc;
            if (disc >= 0.0f) {
                const float tc = (-qb - std::sqrt(disc)) / (2.0f * qa);
                const float along = glm::dot(m + dir * tc, u);
                // The equation describes an endless cylinder, so crossings beyond either end of
                // the core are dropped; the end spheres cover those.
                if (along >= 0.0f && along <= length) consider(tc, shape.a + u * along);
            }
        }
    }
    // With no crossing, best is still the largest float and fails here as well.
    if (best > maxDistance) return false;
    distance = best;
    normal = bestNormal;
    return true;
}

}  // namespace rb
