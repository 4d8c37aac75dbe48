// The prey's own behaviour: wandering its area, running from the crocodile, keeping to land or
// water and out of obstacles, in game time and from the engine's random source.
#include <gtest/gtest.h>

#include <string>

#include "ai/PreyAgent.h"
#include "anim/Animation.h"
#include "hub/Engine.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// Drops the height, so that distances and directions are measured along the ground.
Vec3 flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// A world 60 wide with a river along X at z 5 to 15, a prey at the origin and, far off, the
// crocodile's body. `preyFields` and `extraObjects` are spliced into the scene's JSON.
std::string meadow(const std::string& preyFields, const std::string& extraObjects = "") {
    // The prey's fields go in just before the brace that closes PreyAgent, so the text can add
    // fields, or close that component itself and open another whose last brace comes from here.
    // The wall test does the latter. Both pieces must bring their own leading comma or brace.
    return R"({"objects": [
        {"name": "Ground", "components": [{"type": "Terrain", "halfSize": 30, "waterAreas": [[-30, 5, 30, 15]]}]},
        {"name": "CrocodilePlayer", "tag": "Player", "position": [0, 0, -28]},
        {"name": "Prey", "components": [{"type": "Animation"},
            {"type": "PreyAgent", "area": [-10, -10, 10, 10], "walkSpeed": 1.5, "runSpeed": 4,
             "fleeRadius": 8, "safeRadius": 12, "pauseMinSeconds": 0.5, "pauseMaxSeconds": 1)" +
           preyFields + R"(}]})" + extraObjects + "]}";
}

class PreyAgentTest : public ::testing::Test {
protected:
    void load(const std::string& json) {
        // Seeded before the scene is loaded, so that draws made while the prey starts up come from
        // the known sequence too. The frame at the end lets the components start before a test
        // looks at them.
        fixture.engine().random().seed(7u);
        fixture.loadSceneText(json);
        fixture.frames(1);
    }
    // Looks the object up anew on each call, because load() may have replaced the scene. The name
    // must exist, since the result is dereferenced unchecked.
    GameObject& object(const char* name) { return *fixture.engine().scene().resolve(name); }
    PreyAgent& agent() { return *object("Prey").getComponent<PreyAgent>(); }
    std::string clip() { return object("Prey").getComponent<Animation>()->clip; }

    test::EngineFixture fixture;
};

TEST_F(PreyAgentTest, WandersAboutItsAreaOnLandWalkingAndStanding) {
    load(meadow(""));
    bool walked = false, stood = false;
    float farthest = 0.0f;
    // Two minutes at 60 frames a second, checked on each frame so that a short step outside cannot
    // slip by.
    for (int frame = 0; frame < 60 * 120; ++frame) {
        fixture.frames(1);
        const Vec3 p = object("Prey").position();
        // The 0.01 leaves room for rounding at the edge of the area.
        ASSERT_TRUE(p.x >= -10.01f && p.x <= 10.01f && p.z >= -10.01f && p.z <= 10.01f)
            << p.x << " " << p.z;
        // The area itself reaches to z 10, so staying inside it would not keep the prey out of a
        // river that starts at z 5.
        ASSERT_LT(p.z, 5.0f) << "never into the river, which cuts the area";
        // State and clip have to agree within the same frame; seeing each at some time would not
        // be enough.
        walked = walked || (agent().state == PreyState::Walking && clip() == "Walk");
        stood = stood || (agent().state == PreyState::Standing && clip() == "StandIdle");
        ASSERT_FALSE(agent().memoryBool("isrun"));
        farthest = std::max(farthest, glm::length(flat(p)));
    }
    EXPECT_TRUE(walked);
    EXPECT_TRUE(stood);
    EXPECT_GT(farthest, 6.0f) << "it gets about its area";
}

TEST_F(PreyAgentTest, RunsFromTheCrocodileUntilItIsSafeThenWalksBack) {
    load(meadow(""));
    // 5 from where the prey starts, well inside the flee radius of 8.
    object("CrocodilePlayer").setPosition(Vec3(0.0f, 0.0f, -5.0f));
    fixture.frames(1);
    EXPECT_EQ(agent().state, PreyState::Fleeing);
    EXPECT_TRUE(agent().memoryBool("isrun"));
    EXPECT_EQ(clip(), "Run");

    const Vec3 before = object("Prey").position();
    fixture.frames(30);
    const Vec3 moved = flat(object("Prey").position() - before);
    // 30 frames are half a second, and at a run speed of 4 that makes 2.0.
    EXPECT_NEAR(glm::length(moved), 2.0f, 0.1f) << "half a second at run speed";
    EXPECT_GT(moved.z, 1.5f) << "away from the crocodile";
    // A dot product of 0.99 between two unit vectors allows about 8 degrees between them.
    EXPECT_GT(glm::dot(glm::normalize(moved), object("Prey").forward()), 0.99f)
        << "facing where it runs";

    // 13 is just past the safe radius of 12, which is wider than the flee radius of 8, so the prey
    // settles one frame later.
    object("CrocodilePlayer").setPosition(object("Prey").position() + Vec3(0.0f, 0.0f, -13.0f));
    fixture.frames(1);
    EXPECT_FALSE(agent().memoryBool("isrun"));
    EXPECT_EQ(agent().state, PreyState::Walking);
    EXPECT_EQ(clip(), "Walk");
}

TEST_F(PreyAgentTest, ChasedTowardsTheRiverItTurnsAlongTheBankInsteadOfWadingIn) {
    load(meadow(""));
    for (int frame = 0; frame < 60 * 10; ++frame) {
        // The crocodile keeps 4 behind it, on the side away from the river.
        object("CrocodilePlayer").setPosition(object("Prey").position() + Vec3(0.5f, 0.0f, -4.0f));
        fixture.frames(1);
        ASSERT_LT(object("Prey").position().z, 5.0f);
    }
    // The prey starts at x 0 and its wandering area ends at x 10. Passing 10 shows that it was not
    // pinned at the bank, and that the area does not hold a fleeing prey.
    EXPECT_GT(std::abs(object("Prey").position().x), 10.0f) << "it ran along the bank";
}

TEST_F(PreyAgentTest, ASwimmerKeepsToDeepWater) {
    // Wandering 8 about a start at z 10 could reach z 2 to 18, beyond both banks, so it is the
    // water rule that has to keep it in. This prey has no Animation component, so clip() must not
    // be called here.
    load(R"({"objects": [
        {"name": "Ground", "components": [{"type": "Terrain", "halfSize": 30, "waterAreas": [[-30, 5, 30, 15]]}]},
        {"name": "CrocodilePlayer", "tag": "Player", "position": [0, 0, -28]},
        {"name": "Prey", "position": [0, -0.3, 10], "components": [
            {"type": "PreyAgent", "medium": "Water", "wanderRadius": 8, "walkSpeed": 1, "runSpeed": 2,
             "pauseMinSeconds": 0.2, "pauseMaxSeconds": 0.5}]}]})");
    for (int frame = 0; frame < 60 * 60; ++frame) {
        fixture.frames(1);
        const Vec3 p = object("Prey").position();
        ASSERT_GT(p.z, 5.0f);
        ASSERT_LT(p.z, 15.0f);
        // Compared exactly, because swimming must leave the height alone and not merely close to
        // where it was.
        ASSERT_EQ(p.y, -0.3f) << "it swims at the surface";
    }
}

TEST_F(PreyAgentTest, ThroughItsCharacterControllerAWallStopsIt) {
    load(meadow(
        R"(}, {"type": "CharacterController", "radius": 0.4, "height": 1.6, "center": [0, 0.8, 0],
                      "stickToGround": true)",
        R"(, {"name": "Wall", "position": [0, 1, -3], "components": [
                       {"type": "Collider", "shape": "Box", "size": [30, 2, 1]}]})"));
    object("CrocodilePlayer").setPosition(Vec3(0.5f, 0.0f, 4.0f));  // drives it at the wall
    // Three seconds at run speed would cover 12, far beyond the wall if nothing stopped the prey.
    for (int frame = 0; frame < 60 * 3; ++frame) {
        fixture.frames(1);
        // The wall's near face is at -3 + 0.5 = -2.5. A body of radius 0.4 touches it with its
        // centre at -2.1, and the limit of -2.15 allows 0.05 of give.
        ASSERT_GT(object("Prey").position().z, -3.0f + 0.5f + 0.35f) << "stopped by the wall";
    }
}

TEST_F(PreyAgentTest, StandsStillWhileGameTimeDoes) {
    load(meadow(""));
    object("CrocodilePlayer").setPosition(Vec3(0.0f, 0.0f, -5.0f));
    fixture.frames(1);
    // Time is stopped once the prey is already fleeing, so 120 more frames would move it if it
    // counted frames instead of game time.
    fixture.engine().setTimeScale(0.0f);
    const Vec3 frozen = object("Prey").position();
    fixture.frames(120);
    EXPECT_EQ(object("Prey").position(), frozen);
    EXPECT_TRUE(agent().memoryBool("isrun")) << "still frightened when play resumes";
}

TEST_F(PreyAgentTest, TheSameSeedWandersTheSameWay) {
    // Both runs use one fixture, and load() reseeds each time. Nothing left from the first run may
    // affect the second, and the 30 points of each path must match exactly.
    std::vector<Vec3> paths[2];
    for (auto& path : paths) {
        load(meadow(""));
        for (int second = 0; second < 30; ++second) {
            fixture.frames(60);
            path.push_back(object("Prey").position());
        }
    }
    EXPECT_EQ(paths[0], paths[1]);
}

}  // namespace
}  // namespace rb
