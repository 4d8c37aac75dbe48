// The keyboard movers and the animation-driven mover: walking, falling and jumping through the
// character controller, turn-and-drive inside its square, the side-scrolling body, and the
// run speed of an animator moving a character along Z.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "physics/CharacterController.h"
#include "physics/RigidBody.h"
#include "support/EngineFixture.h"
#include "testbed/CharacterMovement.h"
#include "testbed/charactercontroller_sidescroller.h"

namespace rb {
namespace {

// One simulated frame in seconds. The expectations take fixture.frames(n) as n / 60 seconds, so 30
// frames are half a second.
constexpr float kFrame = 1.0f / 60.0f;

class MoversTest : public ::testing::Test {
protected:
    // Lists every key the tests press, because a test can end with keys still down: some never
    // release them, and a failed ASSERT returns before the release. This body runs before the
    // fixture member is destroyed, so input() still works here. A test that presses a new key
    // needs it added to the list.
    ~MoversTest() override {
        for (const char* key :
             {"W", "A", "S", "D", "Up", "Down", "Left", "Right", "Space", "LeftShift"}) {
            input().setKey(key, false);
        }
    }
    // Takes the JSON objects alone, separated by commas, and supplies the enclosing scene
    // document. Tests that loop over cases call it once per case and look their objects up again
    // afterwards.
    void load(const std::string& objects) {
        fixture.loadSceneText(R"({"objects": [)" + objects + "]}");
    }
    // The name must exist in the loaded scene, since the result of the lookup is dereferenced
    // directly.
    GameObject& object(const char* name) { return *fixture.engine().find(name); }
    Input& input() { return fixture.engine().input(); }
    // A key set here stays down over any number of frames until it is set again with held = false.
    void hold(const std::vector<std::string>& keys, bool held = true) {
        for (const std::string& key : keys) input().setKey(key, held);
    }

    test::EngineFixture fixture;
};

// Flat ground all round, and a walker standing on it.
constexpr const char* kWalkerOnGround = R"(
    {"name": "Ground", "components": [{"type": "Terrain", "halfSize": 200}]},
    {"name": "Walker", "components": [{"type": "CharacterController"}, {"type": "CharacterMovement"}]})";

TEST_F(MoversTest, WalkingTakesTheFirstHeldKeyAndRunsDoubleWithShift) {
    struct Case {
        std::vector<std::string> keys;
        Vec3 perSecond;
    };
    // The rows with two direction keys fix the priority: W beats A, S beats D and A beats D. The
    // directions are never added together, so W with A goes straight ahead at 7 and not
    // diagonally.
    const Case cases[] = {
        {{}, {0, 0, 0}},
        {{"W"}, {0, 0, 7}},
        {{"W", "LeftShift"}, {0, 0, 14}},
        {{"S"}, {0, 0, -7}},
        {{"A"}, {-7, 0, 0}},
        {{"D"}, {7, 0, 0}},
        {{"D", "LeftShift"}, {14, 0, 0}},
        {{"W", "A"}, {0, 0, 7}},
        {{"S", "D"}, {0, 0, -7}},
        {{"A", "D"}, {-7, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        load(kWalkerOnGround);
        fixture.frames(30);  // settle on the ground
        const Vec3 start = object("Walker").position();
        hold(c.keys);
        // Sixty frames are one second, so the distance covered can be compared directly with the
        // speed per second.
        fixture.frames(60);
        hold(c.keys, false);
        const Vec3 moved = object("Walker").position() - start;
        EXPECT_NEAR(moved.x, c.perSecond.x, 0.05f);
        EXPECT_NEAR(moved.y, 0.0f, 0.01f);
        EXPECT_NEAR(moved.z, c.perSecond.z, 0.05f);
    }
}

// Gravity keeps adding to the stored downward speed even while the ground holds the walker up, but
// only until the limit is reached. Two seconds at 15 per second would otherwise have built up
// about 30.
TEST_F(MoversTest, StandingKeepsTheFallingSpeedAtItsLimit) {
    load(kWalkerOnGround);
    fixture.frames(120);
    const auto& walker = *object("Walker").getComponent<CharacterMovement>();
    EXPECT_LE(walker.moveDirection.y, -15.0f);
    // One frame of gravity is 15 / 60 = 0.25. The last addition may carry the speed past -15 by
    // less than that, so the accepted range runs from just above -15.25 up to -15.
    EXPECT_GT(walker.moveDirection.y, -15.0f - 15.0f * kFrame);
    EXPECT_EQ(walker.moveDirection.x, 0.0f);
    EXPECT_EQ(walker.moveDirection.z, 0.0f);
    EXPECT_NEAR(object("Walker").position().y, 0.0f, 0.01f);
}

TEST_F(MoversTest, WalkingOffALedgeFallsAtFifteenAtOnce) {
    // A 4 by 4 block whose top is at height 0, with nothing under it.
    load(R"({"name": "Block", "position": [0, -5, 0], "components": [
                {"type": "Collider", "shape": "Box", "size": [4, 10, 4]}]},
            {"name": "Walker", "components": [{"type": "CharacterController"}, {"type": "CharacterMovement"}]})");
    fixture.frames(90);  // standing long enough for the stored speed to reach its limit
    const auto& body = *object("Walker").getComponent<CharacterController>();
    ASSERT_TRUE(body.isGrounded());
    hold({"W"});
    // The walker starts over the middle of the block, 2 units from its edge, and covers 7 per
    // second, so 120 frames are ample. The bound makes a walker that never leaves the block fail
    // the assertion below instead of looping forever.
    int frames = 0;
    while (body.isGrounded() && frames++ < 120) fixture.frames(1);
    ASSERT_FALSE(body.isGrounded());
    // From the first whole frame in the air the drop is 15 units per second.
    EXPECT_LE(object("Walker").getComponent<CharacterMovement>()->moveDirection.y, -15.0f);
    fixture.frames(1);  // the frame it slips over the edge
    const float leftAt = object("Walker").position().y;
    // W is still held and carries the walker forward, but only the height is measured: 30 frames
    // at 15 per second should drop it by 7.5 units.
    fixture.frames(30);
    const float dropPerSecond = (leftAt - object("Walker").position().y) / (30 * kFrame);
    EXPECT_NEAR(dropPerSecond, 15.0f, 0.1f);
}

TEST_F(MoversTest, AJumpRisesAtSevenSlowingByFifteenPerSecond) {
    load(kWalkerOnGround);
    fixture.frames(30);
    const auto& walker = *object("Walker").getComponent<CharacterMovement>();
    const auto& body = *object("Walker").getComponent<CharacterController>();
    hold({"W", "Space"});  // Space goes down with W held: a jump and no walk this frame
    const Vec3 before = object("Walker").position();
    fixture.frames(1);
    // The jump frame only stores the upward speed. The position has not changed yet, and the rise
    // begins with the next frame.
    EXPECT_FLOAT_EQ(walker.moveDirection.y, 7.0f);
    EXPECT_NEAR(glm::length(object("Walker").position() - before), 0.0f, 1e-4f);
    // Only W is released. Space stays down for the whole flight, which the loop below ends at the
    // first grounded frame.
    hold({"W"}, false);

    float peak = 0.0f;
    int airborneFrames = 0;
    // The first frame has to run before the grounded test, because the walker has not left the
    // ground yet and the controller may still report it as standing.
    do {
        fixture.frames(1);
        peak = std::max(peak, object("Walker").position().y);
        ++airborneFrames;
    } while (!body.isGrounded() && airborneFrames < 300);
    // The height of a throw is v * v / 2g, here 49 / 30 or about 1.63 units. Moving in whole
    // frames shifts it slightly, hence the wide tolerance.
    EXPECT_NEAR(peak, 7.0f * 7.0f / (2.0f * 15.0f), 0.1f);
    // Going up and coming down take 2v / g = 14 / 15, about 0.93 seconds or 56 frames. The
    // tolerance of 0.05 seconds allows three frames either way.
    EXPECT_NEAR(airborneFrames * kFrame, 2.0f * 7.0f / 15.0f, 0.05f);
}

TEST_F(MoversTest, InTheAirOnlyWMovesTheWalker) {
    struct Case {
        std::vector<std::string> keys;
        Vec3 perSecond;
    };
    const Case cases[] = {
        {{"W"}, {0, 0, 7}}, {{"W", "LeftShift"}, {0, 0, 14}}, {{"S"}, {0, 0, 0}},
        {{"A"}, {0, 0, 0}}, {{"D", "LeftShift"}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        load(kWalkerOnGround);
        fixture.frames(30);
        // Space is pressed with no direction key, and the start position is taken after the jump
        // frame, so the measured half second lies wholly in the air. The flight lasts about 0.93
        // seconds, which leaves landing out of it.
        hold({"Space"});
        fixture.frames(1);
        hold({"Space"}, false);
        const Vec3 start = object("Walker").position();
        hold(c.keys);
        fixture.frames(30);  // half a second, well inside the jump
        hold(c.keys, false);
        const Vec3 moved = object("Walker").position() - start;
        // Half a second gives half the speed as distance: 3.5 units for W and 7 with LeftShift.
        EXPECT_NEAR(moved.x, c.perSecond.x * 0.5f, 1e-3f);
        EXPECT_NEAR(moved.z, c.perSecond.z * 0.5f, 1e-3f);
    }
}

// The walker moves through its CharacterController. With none on the object, neither the held key
// nor gravity may change the position, so the comparison is exact.
TEST_F(MoversTest, WalkerWithoutAControllerDoesNotMove) {
    load(
        R"({"name": "Walker", "position": [1, 2, 3], "components": [{"type": "CharacterMovement"}]})");
    hold({"W"});
    fixture.frames(30);
    EXPECT_EQ(object("Walker").position(), Vec3(1, 2, 3));
}

TEST_F(MoversTest, DriverTurnsAt120DegreesPerSecondLeftWinning) {
    struct Case {
        std::vector<std::string> keys;
        float yawAfterHalfSecond;
    };
    // Thirty frames at 120 degrees per second make 60 degrees. When a left and a right key are
    // held together the result is the full left turn, not zero.
    const Case cases[] = {
        {{"Right"}, 60.0f}, {{"D"}, 60.0f},       {{"Left"}, -60.0f},
        {{"A"}, -60.0f},    {{"A", "D"}, -60.0f}, {{"Left", "Right"}, -60.0f},
        {{}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        load(R"({"name": "Car", "components": [{"type": "charactercontroller"}]})");
        hold(c.keys);
        fixture.frames(30);
        hold(c.keys, false);
        const float yaw = object("Car").eulerAngles().y;
        // Yaw may be reported as 300 or as -60 for the same facing. The remainder folds the
        // difference into -180 to 180, so 300 - (-60) = 360 counts as 0.
        EXPECT_NEAR(std::remainder(yaw - c.yawAfterHalfSecond, 360.0f), 0.0f, 1e-2f);
    }
}

TEST_F(MoversTest, DriverDrivesAtThirtyAndForwardAndBackCancel) {
    struct Case {
        std::vector<std::string> keys;
        float zAfterHalfSecond;
    };
    // Half a second at 30 per second is 15 units, along Z because the car has no rotation. W with
    // S gives no movement here, whereas the walker lets one direction win.
    for (const Case& c : {Case{{"Up"}, 15.0f}, Case{{"W"}, 15.0f}, Case{{"S"}, -15.0f},
                          Case{{"Down"}, -15.0f}, Case{{"W", "S"}, 0.0f}}) {
        SCOPED_TRACE(::testing::PrintToString(c.keys));
        load(
            R"({"name": "Car", "position": [0, 2, 0], "components": [{"type": "charactercontroller"}]})");
        hold(c.keys);
        fixture.frames(30);
        hold(c.keys, false);
        EXPECT_NEAR(object("Car").position().z, c.zAfterHalfSecond, 1e-3f);
        // The car is placed at height 2 with nothing below it, so an unchanged height shows that
        // this mover applies no gravity.
        EXPECT_FLOAT_EQ(object("Car").position().y, 2.0f);
    }
}

TEST_F(MoversTest, DriverIsHeldInsideTheSquare) {
    struct Case {
        Vec3 placed;
        Vec3 next;
    };
    // X and Z are each limited to -50 to 50 on their own, so a corner such as (60, 0, 60) is
    // pulled in on both. The height is left alone, and a position already inside is not changed.
    const Case cases[] = {
        {{0, 3, 60}, {0, 3, 50}},   {{0, 3, -70}, {0, 3, -50}}, {{55, 3, 0}, {50, 3, 0}},
        {{-51, 3, 0}, {-50, 3, 0}}, {{60, 0, 60}, {50, 0, 50}}, {{10, 0, -10}, {10, 0, -10}},
    };
    for (const Case& c : cases) {
        load(R"({"name": "Car", "components": [{"type": "charactercontroller"}]})");
        object("Car").setPosition(c.placed);
        // One frame with no key held is enough: the limit applies to wherever the object was put,
        // not just to movement from driving.
        fixture.frames(1);
        EXPECT_EQ(object("Car").position(), c.next);
    }
    // Driving towards X = 80 stops at 50.
    load(R"({"name": "Car", "position": [40, 0, 0], "rotation": [0, 90, 0],
             "components": [{"type": "charactercontroller"}]})");
    // A yaw of 90 degrees faces the car along +X. Two seconds at 30 per second would cover 60
    // units, but only 10 remain to the limit, so the car reaches it after about 20 frames and must
    // stay there under a held key.
    hold({"W"});
    fixture.frames(120);
    EXPECT_NEAR(object("Car").position().x, 50.0f, 1e-4f);
}

// A side-scrolling body above a floor whose top is at height 0 and which spans X -20 to 20.
constexpr const char* kScroller = R"(
    {"name": "Floor", "position": [0, -1, 0], "components": [
        {"type": "Collider", "shape": "Box", "size": [40, 2, 10]}]},
    {"name": "Body", "position": [0, 5, 0], "components": [
        {"type": "Collider", "shape": "Sphere", "radius": 0.5},
        {"type": "RigidBody"}, {"type": "charactercontroller_sidescroller"}]})";

TEST_F(MoversTest, SideScrollerFallingOutIsPutBackAtHeight20KeepingX) {
    load(R"({"name": "Body", "position": [3, 0, 2], "components": [
        {"type": "Collider", "shape": "Sphere", "radius": 0.5},
        {"type": "RigidBody"}, {"type": "charactercontroller_sidescroller"}]})");
    float lowest = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        fixture.frames(1);
        const Vec3 p = object("Body").position();
        // Falling only lowers the body, so standing more than 5 above the lowest height so far can
        // only mean that it was put back. The lowest height then tells how far it had fallen
        // first.
        if (p.y > lowest + 5.0f) {
            // Put back: X kept, Z at 0, at 20 less at most a step of fall.
            EXPECT_LT(lowest, -10.0f);
            EXPECT_FLOAT_EQ(p.x, 3.0f);
            EXPECT_FLOAT_EQ(p.z, 0.0f);
            EXPECT_NEAR(p.y, 20.0f, 1.0f);
            return;
        }
        lowest = std::min(lowest, p.y);
    }
    FAIL() << "never put back";
}

TEST_F(MoversTest, SideScrollerJumpsOnUpAnytimeAndOnSpaceOnlyOnceGrounded) {
    load(kScroller);
    auto& body = *object("Body").getComponent<RigidBody>();
    auto& scroller = *object("Body").getComponent<charactercontroller_sidescroller>();
    // Jumping shows as the vertical speed going up in a step: gravity only ever takes it down.
    const auto jumpsInNextFrame = [&] {
        const float before = body.velocity.y;
        fixture.frames(1);
        return body.velocity.y > before + 10.0f;
    };
    hold({"Space"});
    // The body is still in the air at height 5, yet Space works once, because itsGrounded begins
    // as true and the jump clears it.
    EXPECT_TRUE(jumpsInNextFrame()) << "it starts grounded";
    EXPECT_FALSE(scroller.itsGrounded);
    EXPECT_FALSE(jumpsInNextFrame()) << "Space held in the air does nothing";
    hold({"Space"}, false);
    // The body has not landed between the presses, so each one is a fresh jump in mid-air. The key
    // has to go up in between, because only the frame in which it goes down counts.
    for (int press = 0; press < 3; ++press) {
        hold({"Up"});
        EXPECT_TRUE(jumpsInNextFrame()) << "press " << press;
        hold({"Up"}, false);
        EXPECT_FALSE(jumpsInNextFrame()) << "only the frame it goes down";
    }
    // Land on the floor: the collision grounds it, and Space jumps again.
    for (int frame = 0; frame < 600 && !scroller.itsGrounded; ++frame) fixture.frames(1);
    ASSERT_TRUE(scroller.itsGrounded);
    fixture.frames(10);
    hold({"Space"});
    EXPECT_TRUE(jumpsInNextFrame());
}

TEST_F(MoversTest, SideScrollerSideSpeedIsCappedAndZStopsOnlyWhenCapped) {
    // In the air, where nothing rubs on it.
    load(R"({"name": "Body", "components": [{"type": "RigidBody"},
             {"type": "charactercontroller_sidescroller"}]})");
    auto& body = *object("Body").getComponent<RigidBody>();
    // The drift along Z is there to be seen: it survives while the side speed is under the cap and
    // is zeroed once the cap takes hold.
    body.velocity = Vec3(0.0f, 0.0f, 1.0f);
    hold({"Right"});
    // One frame of push from rest gives 200 / 60, about 3.33, which is still below the cap of 5.
    fixture.frames(1);
    EXPECT_NEAR(body.velocity.z, 1.0f, 1e-4f) << "below the cap Z drifts on";
    fixture.frames(20);
    // Capped at 5 before the step, which then adds one step of push (200 x 1/60 on mass 1).
    EXPECT_NEAR(body.velocity.x, 5.0f + 200.0f * kFrame, 0.05f);
    EXPECT_FLOAT_EQ(body.velocity.z, 0.0f);
    hold({"Right"}, false);
    hold({"A"});
    // The settled speed is about 8.33 to the right, and each frame pushes 3.33 the other way, so
    // 20 frames are plenty to reverse it and reach the cap on the left.
    fixture.frames(20);
    EXPECT_NEAR(body.velocity.x, -5.0f - 200.0f * kFrame, 0.05f);
}

TEST_F(MoversTest, RunSpeedMovesAlongWorldZWhateverTheFacing) {
    struct Case {
        const char* components;
        float zPerSecond;
    };
    // The last two rows cover a missing Runspeed parameter and a missing Animator. Both must leave
    // the runner where it is.
    const Case cases[] = {
        {R"({"type": "Animator", "parameters": {"Runspeed": 3}}, {"type": "RootMotionScript"})",
         3.0f},
        {R"({"type": "Animator", "parameters": {"Runspeed": -2}}, {"type": "RootMotionScript"})",
         -2.0f},
        {R"({"type": "Animator"}, {"type": "RootMotionScript"})", 0.0f},
        {R"({"type": "RootMotionScript"})", 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        // With a yaw of 90 degrees the runner faces along X, so movement along its own forward
        // direction would show up in X. One second at Runspeed 3 must take Z from 3 to 6 instead.
        load(std::string(R"({"name": "Runner", "position": [1, 2, 3], "rotation": [0, 90, 0],
                             "components": [)") +
             c.components + "]}");
        fixture.frames(60);
        const Vec3 p = object("Runner").position();
        EXPECT_NEAR(p.z, 3.0f + c.zPerSecond, 1e-3f);
        EXPECT_FLOAT_EQ(p.x, 1.0f);
        EXPECT_FLOAT_EQ(p.y, 2.0f);
        EXPECT_NEAR(object("Runner").eulerAngles().y, 90.0f, 1e-3f);
    }
}

// The scene text does not mention freezeRotation. The look component is expected to have set it by
// the end of the first frame, which keeps physics from turning the object as well.
TEST_F(MoversTest, FreeLookLocksTheRotationOfItsRigidBody) {
    load(
        R"({"name": "Eye", "components": [{"type": "RigidBody", "useGravity": false}, {"type": "MouseLook"}]})");
    fixture.frames(1);
    EXPECT_TRUE(object("Eye").getComponent<RigidBody>()->freezeRotation);
}

}  // namespace
}  // namespace rb
