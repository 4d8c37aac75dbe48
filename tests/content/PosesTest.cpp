// The procedural clips: each of the crocodile's clips must look like what it is called, and
// the prey must move their legs when they walk.
#include <gtest/gtest.h>

#include <cmath>

#include "anim/Pose.h"
#include "content/Content.h"
#include "content/Models.h"
#include "graphics/ModelLibrary.h"

namespace rb {
namespace {

using namespace content;

// The game's content, in the engine's libraries before any test asks for it.
const bool kContentInstalled = (content::install(), true);

// Where the middle of a part is, in the model's space (or in the space of another part, to
// leave out how that one moves), for a clip at a time.
Vec3 partCentre(const Model& model, int part, const std::string& clip, float t,
                int relativeTo = -1) {
    Vec3 sum(0.0f);
    int n = 0;
    for (const Vertex& v : model.mesh.vertices) {
        if (static_cast<int>(v.part) != part) continue;
        sum += v.position;
        ++n;
    }
    Pose pose;
    poseModel(model, clip, t, 0.0f, 0.0f, pose);
    const Mat4 frame = relativeTo < 0
                           ? Mat4(1.0f)
                           : glm::inverse(pose.parts[static_cast<std::size_t>(relativeTo)]);
    return Vec3(frame * pose.parts[static_cast<std::size_t>(part)] *
                Vec4(sum / static_cast<float>(n), 1.0f));
}

// How a part moves along an axis over `seconds` of a clip: its range, and how often it turns
// back (two turns per stride).
struct Swing {
    float range = 0.0f;
    int turns = 0;
};

Swing swing(const Model& model, int part, const std::string& clip, int axis, float seconds,
            int relativeTo = -1) {
    Swing s;
    float low = 1e9f, high = -1e9f, previous = 0.0f, previousStep = 0.0f;
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        const float value = partCentre(model, part, clip, seconds * static_cast<float>(i) / steps,
                                       relativeTo)[axis];
        low = std::min(low, value);
        high = std::max(high, value);
        if (i > 0) {
            const float step = value - previous;
            if (i > 1 && step * previousStep < 0.0f) ++s.turns;
            if (step != 0.0f) previousStep = step;
        }
        previous = value;
    }
    s.range = high - low;
    return s;
}

const Model& crocodile() { return *findModel("crocodile"); }

TEST(CrocodileClips, WalkStepsWithDiagonalPairs) {
    const Model& m = crocodile();
    const Vec3 rest = partCentre(m, croc::LegFL, "StandIdle", 0.0f);
    for (const float t : {0.1f, 0.3f, 0.5f}) {
        const float fl = partCentre(m, croc::LegFL, "Walk", t).z - rest.z;
        const float br =
            partCentre(m, croc::LegBR, "Walk", t).z - partCentre(m, croc::LegBR, "StandIdle", 0).z;
        const float fr =
            partCentre(m, croc::LegFR, "Walk", t).z - partCentre(m, croc::LegFR, "StandIdle", 0).z;
        EXPECT_GT(fl * br, 0.0f) << t;  // together
        EXPECT_LT(fl * fr, 0.0f) << t;  // against each other
    }
}

TEST(CrocodileClips, RunStridesFasterAndLongerThanWalk) {
    const Model& m = crocodile();
    const Swing walk = swing(m, croc::LegFL, "Walk", 2, 2.0f);
    const Swing run = swing(m, croc::LegFL, "Run", 2, 2.0f);
    EXPECT_GT(walk.turns, 2);
    EXPECT_GE(run.turns, walk.turns * 2 - 1);
    EXPECT_GT(run.range, walk.range * 1.2f);
}

TEST(CrocodileClips, SwimTucksTheLegsAndSweepsTheTail) {
    const Model& m = crocodile();
    for (const int leg : {croc::LegFL, croc::LegFR, croc::LegBL, croc::LegBR}) {
        const Vec3 rest = partCentre(m, leg, "StandIdle", 0.0f);
        const Vec3 tucked = partCentre(m, leg, "Swim", 0.5f);
        EXPECT_GT(tucked.y, rest.y + 0.05f) << leg;
        EXPECT_LT(tucked.z, rest.z - 0.05f) << leg;
        // and they stay tucked: no strides while swimming (the body's own sway aside)
        EXPECT_LT(swing(m, leg, "Swim", 2, 2.0f, croc::Body).range, 0.02f) << leg;
    }
    EXPECT_GT(swing(m, croc::Tail3, "Swim", 0, 2.0f).range,
              2.0f * swing(m, croc::Tail3, "Walk", 0, 2.0f).range);
}

TEST(CrocodileClips, AttackSnapsTheJawOpenAndShut) {
    const Model& m = crocodile();
    const float closed = partCentre(m, croc::Jaw, "StandIdle", 0.0f).y;
    const Swing jaw = swing(m, croc::Jaw, "Attack", 1, 2.0f);
    EXPECT_GT(jaw.range, 0.1f);
    EXPECT_GE(jaw.turns, 6);  // four snaps in two seconds, each opening and shutting
    EXPECT_LT(partCentre(m, croc::Jaw, "Attack", 0.29f).y, closed - 0.08f);   // wide open
    EXPECT_NEAR(partCentre(m, croc::Jaw, "Attack", 0.45f).y, closed, 0.03f);  // shut
}

TEST(CrocodileClips, DieRollsOntoItsBackAndStays) {
    const Model& m = crocodile();
    for (const float t : {0.0f, 2.0f, 10.0f}) {
        Pose pose;
        poseModel(m, "Die", t, 0.0f, 0.0f, pose);
        const Vec3 up = Vec3(pose.parts[croc::Body] * Vec4(kUp, 0.0f));
        if (t == 0.0f) {
            EXPECT_GT(up.y, 0.99f);
        } else {
            EXPECT_LT(up.y, -0.99f) << t;
        }
    }
    // Belly up, the feet are in the air above the back, and the back rests near the ground.
    const Vec3 foot = partCentre(m, croc::LegFL, "Die", 3.0f);
    const Vec3 body = partCentre(m, croc::Body, "Die", 3.0f);
    EXPECT_GT(foot.y, body.y);
    EXPECT_GT(body.y, 0.0f);
}

TEST(CrocodileClips, StandIdleKeepsItsFeetStillAndUnknownClipsStandIdle) {
    const Model& m = crocodile();
    EXPECT_LT(swing(m, croc::LegFL, "StandIdle", 2, 3.0f).range, 0.01f);
    for (const float t : {0.0f, 0.7f, 2.3f}) {
        for (int part = 0; part < croc::Count; ++part) {
            const Vec3 idle = partCentre(m, part, "StandIdle", t);
            const Vec3 unknown = partCentre(m, part, "Fly", t);
            EXPECT_LT(glm::distance(idle, unknown), 1e-5f);
        }
    }
}

TEST(PreyClips, WalkingMovesTheLegsAndRunningMovesThemMore) {
    struct Case {
        const char* model;
        int leftLeg, rightLeg;
    };
    const Case cases[] = {{"human", person::LegL, person::LegR},
                          {"woman", person::LegL, person::LegR},
                          {"sheep", beast::LegFL, beast::LegFR},
                          {"zebra", beast::LegFL, beast::LegFR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        const Model& m = *findModel(c.model);
        const Swing idle = swing(m, c.leftLeg, "StandIdle", 2, 2.0f);
        const Swing walk = swing(m, c.leftLeg, "Walk", 2, 2.0f);
        const Swing run = swing(m, c.leftLeg, "Run", 2, 2.0f);
        EXPECT_LT(idle.range, 0.02f);
        EXPECT_GT(walk.range, 0.1f);
        EXPECT_GT(run.range, walk.range);
        EXPECT_GT(run.turns, walk.turns);
    }
}

TEST(LookAlikes, HoldTheirPoseWhateverClipPlays) {
    for (const char* name :
         {"human_limp", "woman_limp", "sheep_limp", "zebra_limp", "crocodile_ragdoll"}) {
        SCOPED_TRACE(name);
        const Model& m = *findModel(name);
        for (int part = 0; part < static_cast<int>(m.parts.size()); ++part) {
            EXPECT_LT(glm::distance(partCentre(m, part, "Walk", 0.3f),
                                    partCentre(m, part, "Attack", 1.7f)),
                      1e-5f);
        }
    }
    // The ragdoll crocodile lies on its back.
    Pose pose;
    poseModel(*findModel("crocodile_ragdoll"), "Walk", 0.0f, 0.0f, 0.0f, pose);
    EXPECT_LT((pose.parts[croc::Body] * Vec4(kUp, 0.0f)).y, -0.99f);
}

}  // namespace
}  // namespace rb
