// The repositioner moves its object to a random point of a fixed rectangle at height 2 when
// asked, then ignores requests for 4 seconds of game time.
#include <gtest/gtest.h>

#include "hub/Engine.h"
#include "prey/randomelychangeposition.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

class Repositioner : public ::testing::Test {
protected:
    Repositioner() {
        // The seed is set before loading, since it applies to the next scene to be loaded.
        fixture.engine().seedNextScene(20240601u);
        fixture.loadSceneText(R"({"objects": [{"name": "Marker", "position": [1, 1, 1],
            "components": [{"type": "randomelychangeposition"}]}]})");
        fixture.frames(1);
    }
    GameObject& marker() { return *fixture.engine().scene().resolve("Marker"); }
    void reset() { marker().getComponent<randomelychangeposition>()->reset(); }

    test::EngineFixture fixture;
};

TEST_F(Repositioner, MovesOnceAndIgnoresRequestsForFourSeconds) {
    reset();
    const Vec3 first = marker().position();
    // The marker starts at (1, 1, 1), so this shows that the first request was not ignored.
    EXPECT_NE(first, Vec3(1.0f));
    fixture.frames(60);
    reset();
    EXPECT_EQ(marker().position(), first) << "a request 1 second later is ignored";
    fixture.frames(150);
    reset();
    EXPECT_EQ(marker().position(), first) << "still resting at 3.5 seconds";
    // 60 + 150 + 31 = 241 frames, one more than the 240 that make 4 seconds. The requests refused
    // at 1 and 3.5 seconds must not have restarted the wait, or the marker would still be resting
    // here.
    fixture.frames(31);
    reset();
    EXPECT_NE(marker().position(), first) << "ready again after 4 seconds";
}

TEST_F(Repositioner, AlwaysLandsAtHeightTwoInsideTheRectangle) {
    float lowestX = 1e9f, highestX = -1e9f, lowestZ = 1e9f, highestZ = -1e9f;
    for (int move = 0; move < 300; ++move) {
        reset();
        const Vec3 p = marker().position();
        ASSERT_EQ(p.y, 2.0f);
        ASSERT_GE(p.x, 14.8f);
        ASSERT_LE(p.x, 90.9f);
        ASSERT_GE(p.z, 50.0f);
        ASSERT_LE(p.z, 190.9f);
        lowestX = std::min(lowestX, p.x), highestX = std::max(highestX, p.x);
        lowestZ = std::min(lowestZ, p.z), highestZ = std::max(highestZ, p.z);
        // One frame over the 4 seconds, so each of the 300 requests is a real draw and not a
        // repeat of the last point.
        fixture.frames(241);
    }
    // If the draws are spread evenly, about 5.2 of 76.1, or 7 percent, fall below 20, so 300 of
    // them will hardly miss that strip. The other three limits work alike.
    EXPECT_LT(lowestX, 20.0f) << "the draws cover the rectangle";
    EXPECT_GT(highestX, 85.0f);
    EXPECT_LT(lowestZ, 60.0f);
    EXPECT_GT(highestZ, 180.0f);
}

TEST_F(Repositioner, TheSameSeedGivesTheSamePoints) {
    reset();
    const Vec3 first = marker().position();
    // Puts the random source back where the scene began. The second request matches the first as
    // long as nothing else draws in between, and the marker is the one object in this scene.
    fixture.engine().random().seed(20240601u);
    fixture.frames(241);
    reset();
    EXPECT_EQ(marker().position(), first);
}

}  // namespace
}  // namespace rb
