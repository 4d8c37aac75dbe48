// How each model is built. Sizes are in world units (about a metre): a crocodile is a little
// over four long, a person 1.75 tall, a zebra 1.5 at the head. Every model faces +Z and
// stands on y = 0 at its origin; boats and splashes sit with y = 0 on the water surface.
#include "content/Models.h"

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "content/Poses.h"

namespace rb::content {
namespace {

constexpr float kPi = 3.14159265359f;

// One shade goes into all three colour channels, so textured(0.7f) darkens evenly. The second
// value of the Paint is 1 here and in tinted, but 0 in plain.
Paint textured(float shade = 1.0f) { return {Vec3(shade), 1.0f}; }
Paint plain(float r, float g, float b) { return {Vec3(r, g, b), 0.0f}; }
Paint tinted(float r, float g, float b) { return {Vec3(r, g, b), 1.0f}; }

// A small repeatable jitter so that scenery is not perfectly regular.
float jitter(int i, int salt) {
    // Unsigned arithmetic wraps, so large products and negative i are well defined. The low 16
    // bits divided by 65535 give 0 to 1, both ends included. For i = 0 and salt = 3 the low bits
    // come to 6126, so the result is about 0.093. Callers use a different salt for each property,
    // so that one item's size and position do not move together.
    std::uint32_t h =
        static_cast<std::uint32_t>(i) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

// The heights above and below the centre are given separately, which lets a section be domed on
// top and flatter underneath.
Ring ring(float x, float y, float z, float halfWidth, float up, float down) {
    return Ring{{x, y, z}, halfWidth, up, down};
}

// --- The crocodile ---------------------------------------------------------------------------

// A row of raised scutes along a back or a tail: the crocodile's ridge.
void scutes(MeshBuilder& b, float x, float zFrom, float zTo, float step,
            const std::function<float(float)>& topAt, float height, float size) {
    // The step must be positive or the loop never ends. The small slack keeps rounding in the
    // repeated addition from dropping a scute that falls right on zTo. From -0.9 to 0.75 by 0.22
    // it places eight, the last at 0.64.
    for (float z = zFrom; z <= zTo + 1e-4f; z += step) {
        const float y = topAt(z);
        // The base sits 0.02 below the height topAt gives, so no gap shows under the scute, and
        // the tip leans back towards the tail by 0.3 of the scute's size.
        b.cone({x, y - 0.02f, z}, size, {x, y + height, z - size * 0.3f}, 0.0f, 4);
    }
}

// Builds one leg in the rest pose, with side -1 for left and 1 for right. The shoulder lies at
// (side x 0.36, 0.32, z), the same point buildCrocodile gives as the leg's pivot; move one without
// the other and the leg swings about a point outside its joint.
void crocodileLeg(MeshBuilder& b, int part, float side, float z, bool front) {
    b.setPart(part);
    b.setPaint(textured(0.92f));
    // Thickens the limb, foot and toes but leaves shoulder, elbow and wrist where they are, so the
    // leg still meets its pivot.
    const float s = front ? 1.25f : 1.4f;  // short, sturdy legs
    const Vec3 shoulder(side * 0.36f, 0.32f, z);
    const Vec3 elbow(side * 0.62f, 0.22f, z + (front ? 0.06f : -0.04f));
    const Vec3 wrist(side * 0.66f, 0.07f, z + (front ? 0.10f : 0.0f));
    b.loft({Ring{shoulder, 0.11f * s, 0.11f * s, 0.1f * s},
            Ring{elbow, 0.085f * s, 0.085f * s, 0.08f * s},
            Ring{wrist, 0.065f * s, 0.065f * s, 0.06f * s}},
           6, true, true, 2.0f);
    const Vec3 foot(side * 0.69f, 0.035f, z + (front ? 0.17f : 0.1f));
    b.ellipsoid(foot, Vec3(0.1f, 0.035f, 0.13f) * s, 6, 3);
    // Toes, claws pale.
    for (int t = -1; t <= 1; ++t) {
        // The toes fan out: on a front foot the outer ones start 0.0625 to the side of the middle
        // and end 0.0925 to the side.
        const Vec3 base = foot + Vec3(static_cast<float>(t) * 0.05f * s, 0.0f, 0.08f * s);
        b.setPaint(textured(0.9f));
        b.cone(base, 0.025f * s, base + Vec3(static_cast<float>(t) * 0.03f, -0.01f, 0.09f * s),
               0.0f, 4);
    }
}

// Shapes are added in the rest pose, in model coordinates and at full size, each going to the part
// last chosen with setPart and taking the paint last set. The pivots follow in the same
// coordinates, and only then are mesh and pivots scaled together. Snout at z = 2.08 to tail tip at
// z = -3.3 is 5.38, which times 0.8 gives about 4.3 units.
void buildCrocodile(Model& m) {
    MeshBuilder b;
    // Body: wide, flatter underneath.
    b.setPart(croc::Body);
    b.setPaint(textured());
    // The body reaches z = 0.9 while the head starts at 0.8, and z = -1.0 while the tail starts at
    // -0.95. These overlaps keep the seams covered when head or tail turns.
    b.loft({ring(0, 0.37f, -1.0f, 0.36f, 0.2f, 0.16f), ring(0, 0.39f, -0.6f, 0.44f, 0.24f, 0.18f),
            ring(0, 0.40f, 0.0f, 0.48f, 0.26f, 0.19f), ring(0, 0.40f, 0.5f, 0.44f, 0.24f, 0.18f),
            ring(0, 0.40f, 0.9f, 0.33f, 0.2f, 0.15f)},
           10, true, true, 1.2f);
    b.setPaint(textured(0.7f));
    // Follows the body's top line: 0.66 at z = 0, the top of the middle ring (0.40 + 0.26),
    // falling to about 0.51 at z = -0.9. If the body rings change, this curve has to follow or the
    // scutes float or sink.
    const auto backTop = [](float z) { return 0.40f + 0.26f * (1.0f - (z * z) / 1.4f); };
    scutes(b, -0.13f, -0.9f, 0.75f, 0.22f, backTop, 0.07f, 0.05f);
    scutes(b, 0.13f, -0.9f, 0.75f, 0.22f, backTop, 0.07f, 0.05f);
    // The outer rows sit further down the curve of the back, so their line peaks lower, at 0.58
    // against 0.66 for the inner rows.
    scutes(
        b, -0.28f, -0.6f, 0.5f, 0.28f, [](float z) { return 0.36f + 0.22f * (1.0f - z * z); },
        0.05f, 0.04f);
    scutes(
        b, 0.28f, -0.6f, 0.5f, 0.28f, [](float z) { return 0.36f + 0.22f * (1.0f - z * z); }, 0.05f,
        0.04f);

    // Head: skull and long snout, eyes up top, teeth over the lip.
    b.setPart(croc::Head);
    b.setPaint(textured());
    b.loft({ring(0, 0.41f, 0.8f, 0.32f, 0.2f, 0.07f), ring(0, 0.42f, 1.1f, 0.30f, 0.18f, 0.07f),
            ring(0, 0.40f, 1.35f, 0.23f, 0.13f, 0.05f), ring(0, 0.39f, 1.75f, 0.17f, 0.09f, 0.04f),
            ring(0, 0.385f, 2.08f, 0.12f, 0.07f, 0.035f)},
           10, true, true, 1.2f);
    // Lid, eyeball and pupil are each smaller than the one before and shifted outwards, up and
    // forwards; with a shared centre the smaller ones would be hidden inside the lid.
    for (const float side : {-1.0f, 1.0f}) {
        b.setPaint(textured(0.85f));
        b.ellipsoid({side * 0.16f, 0.58f, 1.1f}, {0.08f, 0.07f, 0.09f}, 6, 4);
        b.setPaint(plain(0.95f, 0.8f, 0.15f));
        b.ellipsoid({side * 0.19f, 0.615f, 1.14f}, {0.04f, 0.035f, 0.045f}, 6, 4);
        b.setPaint(plain(0.05f, 0.05f, 0.05f));
        b.ellipsoid({side * 0.205f, 0.625f, 1.165f}, {0.02f, 0.03f, 0.02f}, 4, 3);
        b.setPaint(textured(0.6f));
        b.ellipsoid({side * 0.05f, 0.47f, 2.0f}, {0.035f, 0.025f, 0.03f}, 4, 3);
        b.setPaint(plain(0.96f, 0.94f, 0.86f));
        // Six teeth a side, from z = 1.42 to 1.97.
        for (float z = 1.42f; z < 2.05f; z += 0.11f) {
            const float t = (z - 1.35f) / 0.73f;
            // Keeps the row 0.01 inside the snout's half width as it narrows: 0.22 against 0.23 at
            // z = 1.35, and 0.11 against 0.12 at z = 2.08.
            const float edge = 0.22f - t * 0.11f;
            b.cone({side * edge, 0.36f, z}, 0.022f, {side * edge, 0.285f, z + 0.01f}, 0.0f, 4);
        }
    }

    // Jaw, hinged under the skull, with the pink mouth and lower teeth.
    b.setPart(croc::Jaw);
    b.setPaint(textured(1.0f));
    b.loft({ring(0, 0.31f, 1.0f, 0.28f, 0.06f, 0.09f), ring(0, 0.31f, 1.5f, 0.2f, 0.05f, 0.06f),
            ring(0, 0.315f, 2.05f, 0.11f, 0.04f, 0.04f)},
           8, true, true, 1.2f);
    b.setPaint(plain(0.78f, 0.36f, 0.38f));
    // The mouth lining belongs to the jaw part, as do the lower teeth, so both move with the jaw
    // when it opens.
    b.box({0, 0.365f, 1.45f}, {0.3f, 0.02f, 0.85f});
    b.setPaint(plain(0.96f, 0.94f, 0.86f));
    for (const float side : {-1.0f, 1.0f}) {
        // Starts 0.06 further back than the upper row with the same spacing, so the two rows
        // interlock: lower teeth at 1.36 and 1.47, upper at 1.42 and 1.53.
        for (float z = 1.36f; z < 2.0f; z += 0.11f) {
            const float t = (z - 1.0f) / 1.05f;
            const float edge = 0.24f - t * 0.13f;
            b.cone({side * edge, 0.35f, z}, 0.02f, {side * edge, 0.42f, z - 0.01f}, 0.0f, 4);
        }
    }

    crocodileLeg(b, croc::LegFL, -1.0f, 0.62f, true);
    crocodileLeg(b, croc::LegFR, 1.0f, 0.62f, true);
    crocodileLeg(b, croc::LegBL, -1.0f, -0.62f, false);
    crocodileLeg(b, croc::LegBR, 1.0f, -0.62f, false);

    // Tail in three segments, with its double crest joining into one.
    b.setPart(croc::Tail1);
    b.setPaint(textured());
    // Neighbouring tail segments share a ring: this one ends with the ring Tail2 starts from at z
    // = -1.75, and Tail2 ends with Tail3's first at z = -2.5. Change both copies together, and the
    // pivot at that point, or the tail shows a step at the joint.
    b.loft(
        {ring(0, 0.37f, -0.95f, 0.36f, 0.2f, 0.16f), ring(0, 0.35f, -1.75f, 0.26f, 0.15f, 0.12f)},
        10, true, true, 1.2f);
    b.setPaint(textured(0.7f));
    // A straight line along the top of the segment: 0.50 at z = -1.75, equal to the end ring's top
    // (0.35 + 0.15), rising to 0.545 at z = -1.0.
    const auto tailTop = [](float z) { return 0.35f + 0.15f + (z + 1.75f) * 0.06f; };
    scutes(b, -0.09f, -1.7f, -1.0f, 0.17f, tailTop, 0.09f, 0.045f);
    scutes(b, 0.09f, -1.7f, -1.0f, 0.17f, tailTop, 0.09f, 0.045f);
    b.setPart(croc::Tail2);
    b.setPaint(textured());
    b.loft({ring(0, 0.35f, -1.75f, 0.26f, 0.15f, 0.12f), ring(0, 0.31f, -2.5f, 0.15f, 0.1f, 0.08f)},
           10, true, true, 1.2f);
    b.setPaint(textured(0.7f));
    // From here on a single row at x = 0 replaces the pair. Its height starts from this segment's
    // rear ring, 0.31 + 0.1 at z = -2.5.
    scutes(
        b, 0.0f, -2.45f, -1.8f, 0.15f, [](float z) { return 0.31f + 0.1f + (z + 2.5f) * 0.066f; },
        0.1f, 0.04f);
    b.setPart(croc::Tail3);
    b.setPaint(textured());
    b.loft({ring(0, 0.31f, -2.5f, 0.15f, 0.1f, 0.08f), ring(0, 0.29f, -3.0f, 0.08f, 0.06f, 0.05f),
            ring(0, 0.27f, -3.3f, 0.02f, 0.02f, 0.015f)},
           8, true, true, 1.2f);
    b.setPaint(textured(0.7f));
    scutes(
        b, 0.0f, -3.1f, -2.55f, 0.14f, [](float z) { return 0.29f + 0.07f + (z + 3.0f) * 0.08f; },
        0.08f, 0.03f);

    m.poseJoints = poseCrocodile;
    // Scaled to 0.8 below; the pivots are given at full size and scaled with it.
    m.parts.resize(croc::Count);
    // Each entry holds the parent's index, -1 for the root, and the pivot in model coordinates,
    // not relative to the parent. Tail1, Tail2 and Tail3 form a chain, so a bend near the body
    // carries the rest of the tail along. The resize above must come first, since these lines
    // index into the vector.
    m.parts[croc::Body] = {-1, {0, 0.38f, 0}};
    m.parts[croc::Head] = {croc::Body, {0, 0.40f, 0.85f}};
    m.parts[croc::Jaw] = {croc::Head, {0, 0.34f, 1.02f}};
    m.parts[croc::LegFL] = {croc::Body, {-0.36f, 0.32f, 0.62f}};
    m.parts[croc::LegFR] = {croc::Body, {0.36f, 0.32f, 0.62f}};
    m.parts[croc::LegBL] = {croc::Body, {-0.36f, 0.32f, -0.62f}};
    m.parts[croc::LegBR] = {croc::Body, {0.36f, 0.32f, -0.62f}};
    m.parts[croc::Tail1] = {croc::Body, {0, 0.37f, -0.95f}};
    m.parts[croc::Tail2] = {croc::Tail1, {0, 0.35f, -1.75f}};
    m.parts[croc::Tail3] = {croc::Tail2, {0, 0.31f, -2.5f}};
    m.mesh = b.finish();
    const float scale = 0.8f;
    // Vertices and pivots must shrink by the same factor or parts would turn about points away
    // from their joints; Tail3's pivot, for one, goes from z = -2.5 to -2.0. The shadow radius and
    // float depth set below are not multiplied, so they are given at final size.
    for (Vertex& v : m.mesh.vertices) v.position *= scale;
    for (ModelPart& p : m.parts) p.pivot *= scale;
    m.shadowRadius = 1.3f;
    m.floatDepth = 0.2f;
}

// --- People ----------------------------------------------------------------------------------

namespace bands {
// Texture bands of people: skin, clothes, trousers, hair and shoes.
constexpr float kSkin[2] = {0.0f, 0.25f};
// The four ranges are equal quarters that meet without gaps.
constexpr float kClothes[2] = {0.25f, 0.5f};
constexpr float kTrousers[2] = {0.5f, 0.75f};
constexpr float kHair[2] = {0.75f, 1.0f};
}  // namespace bands

// Taking the array by reference keeps its length in the type, so a range without exactly two ends
// does not compile.
void band(MeshBuilder& b, const float (&range)[2]) { b.setBand(range[0], range[1]); }

// Man and woman share the same parts, pivots and pose function, so one set of motions drives both.
// The flag changes only the dress, the extra hair and the texture band of the legs. Paint and band
// stay in force until set again, so the order of the calls matters throughout.
void buildPerson(Model& m, bool woman) {
    using namespace person;
    using namespace bands;
    MeshBuilder b;
    b.setPaint(textured());

    b.setPart(Torso);
    band(b, kClothes);
    b.loft({ring(0, 0.9f, 0, 0.16f, 0.1f, 0.1f), ring(0, 1.15f, 0, 0.17f, 0.1f, 0.1f),
            ring(0, 1.38f, 0, 0.2f, 0.11f, 0.11f), ring(0, 1.47f, 0, 0.12f, 0.08f, 0.08f)},
           8, true, true, 1.0f);
    // The dress still uses the clothes band set for the torso. It is part of the torso too, so it
    // does not swing with the legs beneath it.
    if (woman) {
        // A dress flaring from the waist.
        b.loft({ring(0, 1.05f, 0, 0.17f, 0.11f, 0.11f), ring(0, 0.75f, 0, 0.25f, 0.2f, 0.2f),
                ring(0, 0.5f, 0, 0.3f, 0.26f, 0.26f)},
               10, false, true, 1.0f);
    } else {
        band(b, kTrousers);
        b.loft({ring(0, 0.82f, 0, 0.17f, 0.1f, 0.1f), ring(0, 0.98f, 0, 0.165f, 0.1f, 0.1f)}, 8,
               true, true, 1.0f);
    }
    band(b, kSkin);
    // The neck belongs to the torso and runs from 1.44 to 1.54, across the head's pivot at 1.5,
    // which keeps the joint covered when the head turns.
    b.cone({0, 1.44f, 0}, 0.05f, {0, 1.54f, 0}, 0.045f, 6);

    b.setPart(Head);
    band(b, kSkin);
    b.ellipsoid({0, 1.63f, 0.01f}, {0.11f, 0.13f, 0.12f}, 8, 6);
    b.ellipsoid({0, 1.62f, 0.125f}, {0.02f, 0.03f, 0.025f}, 4, 3);  // nose
    band(b, kHair);
    b.ellipsoid({0, 1.68f, -0.015f}, {0.118f, 0.1f, 0.128f}, 8, 5);
    if (woman) b.ellipsoid({0, 1.52f, -0.07f}, {0.12f, 0.17f, 0.08f}, 8, 5);
    b.setPaint(plain(0.08f, 0.06f, 0.05f));
    b.box({-0.042f, 1.65f, 0.112f}, {0.025f, 0.025f, 0.015f});
    b.box({0.042f, 1.65f, 0.112f}, {0.025f, 0.025f, 0.015f});
    // Undoes the eyes' plain dark paint. The arms and legs below set only their band, so without
    // this they would come out in the eye colour.
    b.setPaint(textured());

    for (const float side : {-1.0f, 1.0f}) {
        b.setPart(side < 0 ? ArmL : ArmR);
        band(b, kClothes);
        b.loft({ring(side * 0.22f, 1.43f, 0, 0.06f, 0.06f, 0.06f),
                ring(side * 0.245f, 1.2f, 0, 0.05f, 0.05f, 0.05f)},
               6, true, false, 1.0f);
        band(b, kSkin);
        // The forearm begins at the sleeve's end, y = 1.2, slightly thinner (0.045 against 0.05)
        // so that it seems to come out of the cloth. Both belong to one part, so the elbow does
        // not bend.
        b.loft({ring(side * 0.245f, 1.2f, 0, 0.045f, 0.045f, 0.045f),
                ring(side * 0.255f, 0.98f, 0.01f, 0.04f, 0.04f, 0.04f)},
               6, false, true, 1.0f);
        b.ellipsoid({side * 0.255f, 0.93f, 0.015f}, {0.04f, 0.055f, 0.045f}, 5, 4);

        b.setPart(side < 0 ? LegL : LegR);
        band(b, woman ? kSkin : kTrousers);
        b.loft({ring(side * 0.09f, 0.9f, 0, 0.075f, 0.075f, 0.075f),
                ring(side * 0.095f, 0.48f, 0, 0.06f, 0.06f, 0.06f),
                ring(side * 0.1f, 0.09f, 0, 0.05f, 0.05f, 0.05f)},
               6, true, true, 1.0f);
        // Shoes borrow the hair's band. The box is centred at z = 0.04, so the toe sticks out
        // further than the heel.
        band(b, kHair);
        b.box({side * 0.1f, 0.045f, 0.04f}, {0.1f, 0.09f, 0.23f});
    }

    m.poseJoints = posePerson;
    m.parts.resize(Count);
    // Arm and leg pivots repeat the centre of the first ring of each limb, such as (0.22, 1.43)
    // for the right shoulder. Shift a limb and its pivot together.
    m.parts[Torso] = {-1, {0, 0.92f, 0}};
    m.parts[Head] = {Torso, {0, 1.5f, 0}};
    m.parts[ArmL] = {Torso, {-0.22f, 1.43f, 0}};
    m.parts[ArmR] = {Torso, {0.22f, 1.43f, 0}};
    m.parts[LegL] = {Torso, {-0.09f, 0.9f, 0}};
    m.parts[LegR] = {Torso, {0.09f, 0.9f, 0}};
    m.mesh = b.finish();
    m.shadowRadius = 0.45f;
    m.floatDepth = 1.35f;  // head and shoulders out of the water
}

// --- Sheep and zebras ------------------------------------------------------------------------

void buildSheep(Model& m) {
    using namespace beast;
    MeshBuilder b;
    b.setPaint(textured());
    b.setPart(Body);
    // The lower half of the texture is fleece and the upper half is for head and legs. The band is
    // switched back and forth below as the shapes alternate.
    b.setBand(0.0f, 0.5f);
    b.ellipsoid({0, 0.62f, 0}, {0.33f, 0.29f, 0.5f}, 9, 6);
    // Tufts of wool make the fleece lumpy.
    for (int i = 0; i < 9; ++i) {
        // Nine tufts go round the body at equal angles, with jitter choosing how far along it each
        // sits (z from -0.35 to 0.35) and its radius (0.15 to 0.19). Tuft 0 lands at x = 0.24, y =
        // 0.66, z of about -0.28.
        const float a = static_cast<float>(i) / 9.0f * 2.0f * kPi;
        const float z = -0.35f + 0.7f * jitter(i, 3);
        b.ellipsoid({std::cos(a) * 0.24f, 0.66f + std::sin(a) * 0.2f, z},
                    Vec3(0.15f + 0.04f * jitter(i, 5)), 6, 4);
    }
    b.setPart(Head);
    b.setBand(0.5f, 1.0f);
    b.ellipsoid({0, 0.8f, 0.56f}, {0.11f, 0.12f, 0.17f}, 7, 5);
    b.box({-0.12f, 0.86f, 0.5f}, {0.12f, 0.04f, 0.06f});
    b.box({0.12f, 0.86f, 0.5f}, {0.12f, 0.04f, 0.06f});
    b.setPaint(plain(0.05f, 0.05f, 0.05f));
    b.ellipsoid({-0.075f, 0.85f, 0.64f}, Vec3(0.02f), 4, 3);
    b.ellipsoid({0.075f, 0.85f, 0.64f}, Vec3(0.02f), 4, 3);
    b.setPaint(textured());
    b.setBand(0.0f, 0.5f);
    b.ellipsoid({0, 0.9f, 0.5f}, {0.12f, 0.08f, 0.1f}, 6, 4);
    b.setBand(0.5f, 1.0f);
    const float legs[4][2] = {{-0.16f, 0.3f}, {0.16f, 0.3f}, {-0.16f, -0.3f}, {0.16f, -0.3f}};
    for (int i = 0; i < 4; ++i) {
        // Relies on the four leg parts being numbered consecutively from LegFL in the order of the
        // table: front left, front right, back left, back right. Reordering either would tie legs
        // to the wrong pivots.
        b.setPart(LegFL + i);
        b.loft({ring(legs[i][0], 0.5f, legs[i][1], 0.055f, 0.055f, 0.055f),
                ring(legs[i][0], 0.02f, legs[i][1], 0.04f, 0.04f, 0.04f)},
               5, false, true, 1.0f);
    }
    b.setPart(Tail);
    b.setBand(0.0f, 0.5f);
    b.ellipsoid({0, 0.7f, -0.52f}, {0.07f, 0.09f, 0.07f}, 5, 4);

    m.poseJoints = poseBeast;
    m.parts.resize(Count);
    m.parts[Body] = {-1, {0, 0.6f, 0}};
    m.parts[Head] = {Body, {0, 0.75f, 0.42f}};
    m.parts[LegFL] = {Body, {-0.16f, 0.5f, 0.3f}};
    m.parts[LegFR] = {Body, {0.16f, 0.5f, 0.3f}};
    m.parts[LegBL] = {Body, {-0.16f, 0.5f, -0.3f}};
    m.parts[LegBR] = {Body, {0.16f, 0.5f, -0.3f}};
    m.parts[Tail] = {Body, {0, 0.74f, -0.48f}};
    m.mesh = b.finish();
    m.shadowRadius = 0.55f;
    m.floatDepth = 0.6f;
}

// Uses the same parts and pose function as the sheep, with pivots placed for a taller animal.
// Neck, skull, muzzle, mane and ears are one part that turns about the base of the neck at (0,
// 1.15, 0.55).
void buildZebra(Model& m) {
    using namespace beast;
    MeshBuilder b;
    b.setPaint(textured());
    b.setPart(Body);
    b.loft({ring(0, 1.0f, -0.62f, 0.17f, 0.18f, 0.2f), ring(0, 1.02f, -0.35f, 0.24f, 0.25f, 0.26f),
            ring(0, 1.02f, 0.2f, 0.24f, 0.25f, 0.25f), ring(0, 1.06f, 0.55f, 0.2f, 0.22f, 0.22f),
            ring(0, 1.1f, 0.7f, 0.14f, 0.16f, 0.16f)},
           9, true, true, 2.0f);
    b.setPart(Head);
    b.loft({ring(0, 1.12f, 0.55f, 0.13f, 0.16f, 0.16f), ring(0, 1.38f, 0.75f, 0.1f, 0.12f, 0.1f),
            ring(0, 1.58f, 0.88f, 0.09f, 0.1f, 0.09f)},
           7, false, false, 2.0f);
    b.loft({ring(0, 1.62f, 0.8f, 0.1f, 0.09f, 0.09f), ring(0, 1.5f, 1.05f, 0.08f, 0.07f, 0.07f),
            ring(0, 1.4f, 1.2f, 0.065f, 0.06f, 0.06f)},
           7, true, false, 2.0f);
    b.setPaint(plain(0.09f, 0.08f, 0.08f));
    // Starts with exactly the ring that ended the skull, so the muzzle changes colour without a
    // step in the surface.
    b.loft({ring(0, 1.4f, 1.2f, 0.065f, 0.06f, 0.06f), ring(0, 1.36f, 1.27f, 0.055f, 0.05f, 0.05f)},
           7, false, true, 1.0f);
    // Mane and ears, dark.
    b.box({0, 1.45f, 0.74f}, {0.04f, 0.1f, 0.42f});
    for (const float side : {-1.0f, 1.0f}) {
        b.cone({side * 0.06f, 1.66f, 0.82f}, 0.035f, {side * 0.09f, 1.8f, 0.78f}, 0.0f, 4);
        b.ellipsoid({side * 0.085f, 1.6f, 0.95f}, Vec3(0.02f), 4, 3);
    }
    b.setPaint(textured());
    const float legs[4][2] = {{-0.15f, 0.45f}, {0.15f, 0.45f}, {-0.15f, -0.45f}, {0.15f, -0.45f}};
    for (int i = 0; i < 4; ++i) {
        b.setPart(LegFL + i);
        // Needed on every pass, because the hoof of the previous leg leaves dark plain paint set.
        b.setPaint(textured());
        b.loft({ring(legs[i][0], 0.95f, legs[i][1], 0.08f, 0.08f, 0.08f),
                ring(legs[i][0], 0.5f, legs[i][1], 0.05f, 0.05f, 0.05f),
                ring(legs[i][0], 0.08f, legs[i][1], 0.04f, 0.04f, 0.04f)},
               6, false, false, 2.5f);
        b.setPaint(plain(0.08f, 0.08f, 0.08f));
        b.loft({ring(legs[i][0], 0.08f, legs[i][1], 0.045f, 0.045f, 0.045f),
                ring(legs[i][0], 0.0f, legs[i][1], 0.05f, 0.05f, 0.05f)},
               6, false, true, 1.0f);
    }
    b.setPart(Tail);
    b.setPaint(textured());
    b.loft(
        {ring(0, 1.05f, -0.62f, 0.025f, 0.025f, 0.025f), ring(0, 0.7f, -0.7f, 0.02f, 0.02f, 0.02f)},
        4, true, false, 2.0f);
    b.setPaint(plain(0.08f, 0.08f, 0.08f));
    b.ellipsoid({0, 0.64f, -0.71f}, {0.04f, 0.09f, 0.04f}, 4, 3);

    m.poseJoints = poseBeast;
    m.parts.resize(Count);
    m.parts[Body] = {-1, {0, 1.0f, 0}};
    m.parts[Head] = {Body, {0, 1.15f, 0.55f}};
    m.parts[LegFL] = {Body, {-0.15f, 0.95f, 0.45f}};
    m.parts[LegFR] = {Body, {0.15f, 0.95f, 0.45f}};
    m.parts[LegBL] = {Body, {-0.15f, 0.95f, -0.45f}};
    m.parts[LegBR] = {Body, {0.15f, 0.95f, -0.45f}};
    m.parts[Tail] = {Body, {0, 1.05f, -0.62f}};
    m.mesh = b.finish();
    m.shadowRadius = 0.8f;
    m.floatDepth = 0.9f;
}

// --- Boats -----------------------------------------------------------------------------------

// The hull's half beam and depth along its length (z from -1.6 at the stern to 1.6 at the bow).
float hullBeam(float z) {
    // Runs from -1 at the stern to 1 at the bow. The bow closes almost to a point (0.62 x 0.07,
    // about 0.04) while the stern stays broad (0.62 x 0.65, about 0.40); both formulas give 0.62
    // at z = 0, so the sides join smoothly. Keep z within the hull's length, as the result turns
    // negative a little beyond 1.65.
    const float t = z / 1.6f;
    return t > 0.0f ? 0.62f * (1.0f - t * t * 0.93f) : 0.62f * (1.0f - t * t * 0.35f);
}

// One stretch of hull between two lengths; the wreck uses pieces of it.
void hull(MeshBuilder& b, float zFrom, float zTo, int sections) {
    // The cross-section is cut into six strips: k = 0 is the left rim, 3 the keel and 6 the right
    // rim.
    const int around = 6;
    const float top = 0.32f;
    const float depth = 0.5f;
    auto outer = [&](float z, int k) {
        const float a = -kPi / 2 + kPi * static_cast<float>(k) / around;
        const float beam = hullBeam(z);
        const float sheer = top + std::max(0.0f, z - 1.0f) * 0.18f;  // the bow rises
        // At full beam the keel lies 0.5 below the rim, at 0.32 - 0.5 = -0.18. Where the hull
        // narrows the depth shrinks too, but not below 0.6 of that, so the keel lifts towards the
        // bow.
        return Vec3(beam * std::sin(a), sheer - depth * std::cos(a) * (0.6f + 0.4f * beam / 0.62f),
                    z);
    };
    auto inner = [&](float z, int k) {
        Vec3 p = outer(z, k);
        // The inner skin is the outer one drawn in by 12 percent and raised a little. At the keel
        // amidships, -0.18 becomes -0.10, a shell 0.08 thick; at the rim it ends 0.02 above the
        // outer edge.
        p.x *= 0.88f;
        p.y = p.y + (top - p.y) * 0.12f + 0.02f;
        return p;
    };
    for (int s = 0; s < sections; ++s) {
        // Both ends come from the section number rather than by adding up steps, so one section's
        // end is exactly the next one's start and no crack opens between them. With sections at 0
        // the loop is skipped and nothing is divided by it.
        const float z0 =
            zFrom + (zTo - zFrom) * static_cast<float>(s) / static_cast<float>(sections);
        const float z1 =
            zFrom + (zTo - zFrom) * static_cast<float>(s + 1) / static_cast<float>(sections);
        for (int k = 0; k < around; ++k) {
            const float u0 = static_cast<float>(k) / around;
            const float u1 = static_cast<float>(k + 1) / around;
            const Vec3 mid = (outer(z0, k) + outer(z1, k + 1)) * 0.5f;
            // Points away from a line inside the hull at height 0.1: down at the keel, sideways
            // near the rim.
            const Vec3 outward = Vec3(mid.x, mid.y - 0.1f, 0.0f);
            // The texture runs along z itself, not along the section number, so planks keep the
            // same scale on a whole boat and on a short piece of wreck.
            b.quadFacing(outer(z0, k), outer(z1, k), outer(z1, k + 1), outer(z0, k + 1), outward,
                         {z0, u0}, {z1, u1});
            const Vec3 imid = (inner(z0, k) + inner(z1, k + 1)) * 0.5f;
            // Aims at the centre line at height 0.4, above the rim amidships, so the inside faces
            // whoever looks down into the boat.
            b.quadFacing(inner(z0, k), inner(z1, k), inner(z1, k + 1), inner(z0, k + 1),
                         Vec3(-imid.x, 0.4f - imid.y, 0.0f), {z0, u0}, {z1, u1});
        }
        // The gunwale: a rim joining outer and inner edges on both sides.
        b.setPaint(textured(0.75f));
        for (const int k : {0, around}) {
            b.quadFacing(outer(z0, k), outer(z1, k), inner(z1, k), inner(z0, k), kUp, {z0, 0.0f},
                         {z1, 0.1f});
        }
        // The next section's planks and the end boards need the full shade again. It also remains
        // set when hull returns, so callers choose their next paint afterwards.
        b.setPaint(textured());
    }
    // Close the ends with flat boards.
    for (const float z : {zFrom, zTo}) {
        // The exact comparison is sound because z is a copy of zFrom or zTo, not a computed value.
        const Vec3 facing(0.0f, 0.0f, z == zTo ? 1.0f : -1.0f);
        for (int k = 0; k < around; ++k) {
            b.quadFacing(outer(z, k), outer(z, k + 1), inner(z, k + 1), inner(z, k), facing,
                         {0.0f, 0.0f}, {0.2f, 0.2f});
        }
    }
}

void buildBoat(Model& m) {
    MeshBuilder b;
    // Riding high enough on the water that its planks show.
    b.setTransform(glm::translate(Mat4(1.0f), {0.0f, 0.14f, 0.0f}));
    // The lift above applies to hull, seats and oars alike: amidships the keel moves from -0.18 to
    // -0.04 and the rim from 0.32 to 0.46.
    b.setPaint(textured());
    hull(b, -1.6f, 1.58f, 8);
    b.setPaint(textured(0.85f));
    // Seats take 0.85 of the hull's full width where they stand (1.7 times the half beam), so they
    // narrow with it: about 1.05 wide at z = 0.1 and 0.74 at z = 0.9.
    for (const float z : {-1.0f, 0.1f, 0.9f})
        b.box({0, 0.12f, z}, {hullBeam(z) * 1.7f, 0.05f, 0.25f}, 2.0f);
    // A pair of oars resting across the gunwales.
    b.setPaint(textured(0.65f));
    for (const float side : {-1.0f, 1.0f}) {
        b.box({side * 0.9f, 0.3f, -0.1f}, {1.1f, 0.04f, 0.05f}, 2.0f);
        // The blade spans x = 1.35 to 1.65 and the shaft ends at 1.45, so the two overlap and read
        // as one oar.
        b.box({side * 1.5f, 0.28f, -0.1f}, {0.3f, 0.02f, 0.14f}, 2.0f);
    }
    m.poseJoints = poseBoat;
    m.clipFromMotion = false;
    m.surfaceOffset = 0.0f;  // rocking on the surface
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
}

void buildBoatWreck(Model& m) {
    MeshBuilder b;
    b.setPaint(textured(0.85f));
    // Two halves of the hull, broken at the middle and pushed apart, and loose boards.
    b.setTransform(
        glm::rotate(glm::translate(Mat4(1.0f), {-0.3f, -0.12f, -0.35f}), 0.35f, kForward) *
        glm::rotate(Mat4(1.0f), 0.25f, kUp));
    // The matrices apply from right to left: the piece is turned about the vertical first, then
    // rolled, then moved. The halves stop at z = -0.1 and start again at 0.2, leaving out a
    // stretch of 0.3 where the hull broke.
    hull(b, -1.6f, -0.1f, 4);
    b.setTransform(
        glm::rotate(glm::translate(Mat4(1.0f), {0.35f, -0.18f, 0.45f}), -0.5f, kForward) *
        glm::rotate(Mat4(1.0f), -0.3f, kUp));
    hull(b, 0.2f, 1.58f, 4);
    b.setTransform(Mat4(1.0f));
    b.setPaint(textured(0.7f));
    for (int i = 0; i < 6; ++i) {
        // Boards are scattered 1.0 to 2.2 units from the centre. Turning each by 1.7 times its
        // angle keeps them from all lying along the spokes of a circle.
        const float a = jitter(i, 11) * 2.0f * kPi;
        const float r = 1.0f + jitter(i, 12) * 1.2f;
        b.setTransform(glm::rotate(
            glm::translate(Mat4(1.0f), {std::cos(a) * r, 0.0f, std::sin(a) * r}), a * 1.7f, kUp));
        b.box({0, 0, 0}, {0.18f, 0.05f, 0.8f + 0.4f * jitter(i, 13)}, 2.0f);
    }
    m.poseJoints = poseBoat;
    m.clipFromMotion = false;
    m.surfaceOffset = 0.0f;  // rocking on the surface
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
}

// --- Water splash ----------------------------------------------------------------------------

void buildSplash(Model& m) {
    MeshBuilder b;
    b.setPaint(textured());
    // A flat ring of foam and a crown of droplets thrown up beside the swimmer.
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * kPi * static_cast<float>(i) / n;
        const float a1 = 2.0f * kPi * static_cast<float>(i + 1) / n;
        // The outer radius varies from 0.55 to 0.65 per segment, which gives the foam a ragged
        // edge around an even hole.
        const float r0 = 0.15f, r1 = 0.55f + 0.1f * jitter(i, 21);
        b.quadFacing({std::cos(a0) * r0, 0.02f, std::sin(a0) * r0},
                     {std::cos(a0) * r1, 0.02f, std::sin(a0) * r1},
                     {std::cos(a1) * r1, 0.02f, std::sin(a1) * r1},
                     {std::cos(a1) * r0, 0.02f, std::sin(a1) * r0}, kUp, {0.0f, 0.0f},
                     {1.0f, 1.0f});
        const float h = 0.25f + 0.2f * jitter(i, 22);
        const Vec3 base(std::cos(a0) * 0.4f, 0.0f, std::sin(a0) * 0.4f);
        const Vec3 out(std::cos(a0), 0.0f, std::sin(a0));
        // Droplets start on a circle of radius 0.4 and lean out to 0.55 at the tip, 0.25 to 0.45
        // high.
        b.cone(base, 0.07f, base + out * 0.15f + Vec3(0, h, 0), 0.0f, 4);
    }
    m.poseJoints = poseSplash;
    m.clipFromMotion = false;
    m.surfaceOffset = 0.01f;  // just above the water, so the foam is not lost in it
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
}

// --- Scenery ---------------------------------------------------------------------------------

const Paint kBark = tinted(0.45f, 0.32f, 0.2f);

void buildTree(Model& m) {
    MeshBuilder b;
    b.setPaint(kBark);
    // The trunk ends at 2.4, inside the middle blob of leaves, whose underside is at 3.0 - 0.96 =
    // 2.04.
    b.cone({0, 0, 0}, 0.22f, {0, 2.4f, 0}, 0.12f, 6);
    b.cone({0, 1.6f, 0}, 0.08f, {0.6f, 2.5f, 0.2f}, 0.04f, 4);
    const Vec3 greens[3] = {{0.26f, 0.5f, 0.18f}, {0.32f, 0.58f, 0.2f}, {0.22f, 0.44f, 0.16f}};
    const Vec3 blobs[5] = {{0, 3.0f, 0},
                           {0.7f, 2.7f, 0.2f},
                           {-0.6f, 2.6f, -0.2f},
                           {0.1f, 2.6f, 0.7f},
                           {-0.1f, 3.5f, -0.1f}};
    for (int i = 0; i < 5; ++i) {
        // Five blobs cycle through three greens, so the first and fourth match, as do the second
        // and fifth. Odd blobs are also a little narrower across x.
        const Vec3 g = greens[i % 3];
        b.setPaint(tinted(g.x, g.y, g.z));
        b.ellipsoid(
            blobs[i],
            Vec3(1.0f - 0.15f * static_cast<float>(i % 2), 0.8f, 1.0f) * (i == 0 ? 1.2f : 0.85f), 7,
            5);
    }
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
    m.shadowRadius = 1.6f;
}

void buildPalm(Model& m) {
    MeshBuilder b;
    b.setPaint(kBark);
    std::vector<Ring> trunk;
    for (int i = 0; i <= 6; ++i) {
        const float t = static_cast<float>(i) / 6.0f;
        const float r = 0.17f - 0.07f * t;
        // The sideways shift grows with the square of the height, so the trunk leaves the ground
        // upright and bends more towards the top.
        trunk.push_back(ring(0.5f * t * t, 4.0f * t, 0.0f, r, r, r));
    }
    b.loft(trunk, 6, true, true, 3.0f);
    // Must equal the trunk's last ring (t = 1 gives x = 0.5, y = 4), or the crown hangs beside the
    // trunk.
    const Vec3 top(0.5f, 4.0f, 0.0f);
    for (int i = 0; i < 7; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 7.0f + 0.3f;
        const Vec3 dir(std::cos(a), 0.0f, std::sin(a));
        const Vec3 side(-dir.z, 0.0f, dir.x);
        // A frond arches: it climbs 0.35 to its middle, then drops to 0.4 below the crown at the
        // tip. Its width goes from 0.1 at the trunk to 0.7 in the middle.
        const Vec3 mid = top + dir * 1.1f + Vec3(0, 0.35f, 0);
        const Vec3 tip = top + dir * 2.1f + Vec3(0, -0.4f, 0);
        const float shade = 0.85f + 0.15f * jitter(i, 31);
        b.setPaint(tinted(0.3f * shade, 0.55f * shade, 0.2f * shade));
        b.doubleSidedQuad(top - side * 0.05f, mid - side * 0.35f, mid + side * 0.35f,
                          top + side * 0.05f);
        // Passing the tip twice collapses the quad to a triangle, so the frond ends in a point.
        b.doubleSidedQuad(mid - side * 0.35f, tip, tip, mid + side * 0.35f);
    }
    b.setPaint(tinted(0.4f, 0.3f, 0.15f));
    b.ellipsoid(top + Vec3(0, -0.1f, 0), Vec3(0.25f), 5, 4);
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
    m.shadowRadius = 1.2f;
}

void buildBush(Model& m) {
    MeshBuilder b;
    for (int i = 0; i < 4; ++i) {
        // Steps of 1.9 radians, about 109 degrees, put the four blobs at roughly 0, 109, 218 and
        // 327 degrees, leaving an uneven gap before the first.
        const float a = static_cast<float>(i) * 1.9f;
        const float shade = 0.8f + 0.2f * jitter(i, 41);
        b.setPaint(tinted(0.25f * shade, 0.48f * shade, 0.17f * shade));
        b.ellipsoid(
            {std::cos(a) * 0.4f, 0.45f + 0.1f * static_cast<float>(i % 2), std::sin(a) * 0.4f},
            Vec3(0.6f, 0.5f, 0.6f) * (0.8f + 0.3f * jitter(i, 42)), 6, 4);
    }
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
    m.shadowRadius = 0.9f;
}

void buildRock(Model& m) {
    MeshBuilder b;
    b.setPaint(tinted(0.55f, 0.53f, 0.5f));
    b.ellipsoid({0, 0.35f, 0}, {0.9f, 0.6f, 0.75f}, 7, 5);
    b.setPaint(tinted(0.5f, 0.48f, 0.45f));
    b.ellipsoid({0.6f, 0.2f, 0.3f}, {0.45f, 0.35f, 0.4f}, 6, 4);
    MeshData mesh = b.finish(false);
    // Knock the round shapes about so they look like stone.
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        Vertex& v = mesh.vertices[i];
        // The push depends on where a vertex is, not on its index, so vertices at one position
        // move by the same amount; an index-based jitter would tear them apart. Cells are a
        // seventh of a unit wide.
        const int cell = static_cast<int>(std::floor(v.position.x * 7.0f) * 31 +
                                          std::floor(v.position.y * 7.0f) * 17 +
                                          std::floor(v.position.z * 7.0f));
        // Moves the vertex by at most 0.09 in or out along its normal.
        v.position += v.normal * (jitter(cell, 51) - 0.5f) * 0.18f;
        v.position.y = std::max(v.position.y, -0.05f);
    }
    // Facet the knocked-about surface.
    MeshBuilder facets;
    // Testing t + 2 against the size also holds for an empty mesh, where subtracting from the
    // unsigned size would wrap round.
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vertex& a = mesh.vertices[mesh.indices[t]];
        const Vertex& c = mesh.vertices[mesh.indices[t + 1]];
        const Vertex& d = mesh.vertices[mesh.indices[t + 2]];
        facets.setPaint({Vec3(a.colour[0], a.colour[1], a.colour[2]) / 255.0f, 1.0f});
        // Only positions are passed on, so the smooth normals of the round shapes are dropped. The
        // colour is read back from the triangle's first vertex, which keeps the two greys apart.
        facets.triangle(a.position, c.position, d.position);
    }
    m.mesh = facets.finish();
    m.parts = {{-1, {0, 0, 0}}};
}

void buildReeds(Model& m) {
    MeshBuilder b;
    for (int i = 0; i < 16; ++i) {
        const float a = jitter(i, 61) * 2.0f * kPi;
        const float r = jitter(i, 62) * 0.7f;
        // Stems start 0.3 below the origin, so with lengths of 1.2 to 2.1 they stand 0.9 to 1.8
        // above it.
        const Vec3 base(std::cos(a) * r, -0.3f, std::sin(a) * r);
        const float h = 1.2f + jitter(i, 63) * 0.9f;
        const Vec3 lean(jitter(i, 64) * 0.3f - 0.15f, 0.0f, jitter(i, 65) * 0.3f - 0.15f);
        const float shade = 0.75f + 0.25f * jitter(i, 66);
        b.setPaint(tinted(0.42f * shade, 0.55f * shade, 0.22f * shade));
        b.cone(base, 0.03f, base + lean + Vec3(0, h, 0), 0.0f, 3);
        if (i % 3 == 0) {
            b.setPaint(tinted(0.4f, 0.26f, 0.14f));
            // Every third stem carries a seed head. Lean and height take the same 0.85, which
            // keeps the head on the stem's own line.
            const Vec3 head = base + lean * 0.85f + Vec3(0, h * 0.85f, 0);
            b.ellipsoid(head, {0.04f, 0.13f, 0.04f}, 4, 3);
        }
    }
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
}

void buildQuad(Model& m) {
    // A unit square in the XY plane facing -Z, as a flat sign or a water sheet turned down.
    MeshBuilder b;
    b.quadFacing({-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, -kForward,
                 {0.0f, 0.0f}, {1.0f, 1.0f});
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
}

void buildCube(Model& m) {
    MeshBuilder b;
    // Centred on the origin, so it reaches half a unit below y = 0 as well as above.
    b.box({0, 0, 0}, Vec3(1.0f));
    m.parts = {{-1, {0, 0, 0}}};
    m.mesh = b.finish();
}

// A look-alike: a model built like another and held in one pose.
std::function<void(Model&)> holding(std::function<void(Model&)> build, std::string clip,
                                    float seconds) {
    // The returned function owns its copies of the builder and the clip name, so it can outlive
    // this call and run more than once.
    return [build = std::move(build), clip = std::move(clip), seconds](Model& m) {
        // Has to run first: builders such as buildPerson set a float depth of their own, which the
        // last line here replaces with -1.
        build(m);
        m.fixedClip = clip;
        m.fixedClipSeconds = seconds;
        m.floatDepth = -1.0f;
    };
}

}  // namespace

void addModels(ModelLibrary& library) {
    // A builder receives only the Model, so the small lambdas fix whether a person is a man or a
    // woman. Each look-alike reuses its original's builder, so a change to the shape reaches both.
    const std::pair<const char*, ModelLibrary::Builder> builders[] = {
        {"crocodile", buildCrocodile},
        {"crocodile_ragdoll", holding(buildCrocodile, "Die", 10.0f)},
        {"human", [](Model& m) { buildPerson(m, false); }},
        {"human_limp", holding([](Model& m) { buildPerson(m, false); }, "Limp", 0.0f)},
        {"woman", [](Model& m) { buildPerson(m, true); }},
        {"woman_limp", holding([](Model& m) { buildPerson(m, true); }, "Limp", 0.0f)},
        {"sheep", buildSheep},
        {"sheep_limp", holding(buildSheep, "Limp", 0.0f)},
        {"zebra", buildZebra},
        {"zebra_limp", holding(buildZebra, "Limp", 0.0f)},
        {"boat", buildBoat},
        {"boat_wreck", buildBoatWreck},
        {"splash", buildSplash},
        {"tree", buildTree},
        {"palm", buildPalm},
        {"bush", buildBush},
        {"rock", buildRock},
        {"reeds", buildReeds},
        {"quad", buildQuad},
        {"cube", buildCube},
    };
    for (const auto& [name, build] : builders) library.add(name, build);
}

}  // namespace rb::content
