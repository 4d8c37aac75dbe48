// The over-the-shoulder camera: where it settles, how fast it eases there, how the drag axes
// turn it, the shoulder offsets of its modes, the aim correction, and what it does without a
// target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Log.h"
#include "support/EngineFixture.h"
#include "testbed/AxisFeeder.h"
#include "testbed/camera.h"

namespace rb {
namespace {

constexpr float kTol = 1e-3f;

// Compares axis by axis; a tolerance of 0 asks for exactly equal coordinates.
void expectNear(const Vec3& actual, const Vec3& expected, float tol = kTol) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

class CameraTest : public ::testing::Test {
protected:
    // The type has to be registered before the first load, because loading builds the engine.
    CameraTest() { fixture.registry().add<test::AxisFeeder>("AxisFeeder"); }

    // A target at `targetAt`, the camera with extra settings, an aim marker and a finger.
    void load(const std::string& cameraSettings = "", const std::string& targetAt = "[0, 0, 0]",
              const std::string& extraObjects = "") {
        // The extra settings follow other fields of the camera, so they need a leading comma, but
        // only when there are some. A caller's extraObjects must bring its own comma.
        const std::string settings = cameraSettings.empty() ? "" : ", " + cameraSettings;
        fixture.loadSceneText(R"({"objects": [
            {"name": "Target", "tag": "Player", "position": )" +
                              targetAt + R"(},
            {"name": "Cam", "position": [0, 50, 0], "components": [
                {"type": "camera", "LookAt": "Target", "AimTarget": "Marker")" +
                              settings + R"(}]},
            {"name": "Marker"},
            {"name": "Finger", "components": [{"type": "AxisFeeder"}]})" +
                              extraObjects + "]}");
    }
    GameObject& object(const char* name) { return *fixture.engine().find(name); }
    camera& cam() { return *object("Cam").getComponent<camera>(); }
    test::AxisFeeder& finger() { return *object("Finger").getComponent<test::AxisFeeder>(); }
    // The camera's place seen from the target's head, in the camera's own turned frame.
    Vec3 offsetInCameraFrame(float targetHeight = 1.7f) {
        const Vec3 head = object("Target").position() + Vec3(0.0f, targetHeight, 0.0f);
        return glm::inverse(object("Cam").rotation()) * (object("Cam").position() - head);
    }

    test::EngineFixture fixture;
};

// The expected offset is the default distance 4 times the reversed offset (-0.32, 0.11, 1.14).
// After 200 frames 0.9^200 of the way is left, far below the tolerance. The target stands off the
// origin to show that the camera follows it.
TEST_F(CameraTest, SettlesBehindRightAndBelowTheHead) {
    load("", "[3, 0, -2]");
    fixture.frames(200);
    expectNear(offsetInCameraFrame(), Vec3(1.28f, -0.44f, -4.56f));
}

TEST_F(CameraTest, WithoutInputLooksAlongWorldForwardPitchedDownNineDegrees) {
    load();
    fixture.frames(5);
    const float pitch = glm::radians(9.0f);
    // A positive pitch looks down, so forward has a negative y: about (0, -0.156, 0.988).
    expectNear(object("Cam").forward(), Vec3(0.0f, -std::sin(pitch), std::cos(pitch)));
    EXPECT_FLOAT_EQ(cam().y, 9.0f);
}

// Each frame leaves nine tenths of the gap, so after n frames the share covered is 1 - 0.9^n; for
// 10 frames that is 1 - 0.3487 = 0.6513. Every case loads the scene afresh, because the count must
// start with the camera at the head.
TEST_F(CameraTest, StartsAtTheHeadAndCoversOneTenthOfTheRemainingWayPerFrame) {
    const float settledDistance = 4.0f * glm::length(Vec3(-0.32f, 0.11f, 1.14f));
    struct Case {
        int frames;
        float share;
    };
    for (const Case c : {Case{1, 0.1f}, Case{10, 0.6513f}, Case{22, 0.9015f}}) {
        load();
        fixture.frames(c.frames);
        EXPECT_NEAR(glm::length(offsetInCameraFrame()), settledDistance * c.share, 2e-3f)
            << c.frames << " frames";
        // Checks the table's rounded share against the formula, so a mistyped case shows up as
        // such.
        EXPECT_NEAR(c.share, 1.0f - std::pow(0.9f, static_cast<float>(c.frames)), 1e-4f);
    }
}

TEST_F(CameraTest, TurningTheTargetDoesNotTurnTheCamera) {
    load();
    fixture.frames(30);
    const Quat before = object("Cam").rotation();
    object("Target").setEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    fixture.frames(30);
    // The dot product of two unit quaternions is 1 when they are equal.
    EXPECT_NEAR(glm::dot(before, object("Cam").rotation()), 1.0f, 1e-5f);
}

TEST_F(CameraTest, DragAxesTiltAndTurnByFixedGainsPerFrameWithinTheModesLimits) {
    struct Case {
        const char* what;
        bool aimed;
        float mouseX;
        float mouseY;
        int frames;
        float pitch;  // y in normal mode, yAim when aiming
        float yaw;
    };
    // Dragging up lowers the pitch, which starts at 9 in normal mode and at 0 when aiming. Yaw
    // adds up frame by frame: -1 * 2.5 * 10 = -25. An axis of 100 asks for 240 degrees a frame, or
    // 120 when aiming, so the limit is met on the first frame and the remaining ones show that it
    // holds.
    const Case cases[] = {
        {"one unit up tilts up 2.4", false, 0.0f, 1.0f, 1, 9.0f - 2.4f, 0.0f},
        {"aiming tilts half as fast", true, 0.0f, 1.0f, 1, -1.2f, 0.0f},
        {"one unit right turns right 2.5", false, 1.0f, 0.0f, 1, 9.0f, 2.5f},
        {"turning keeps adding up", false, -1.0f, 0.0f, 10, 9.0f, -25.0f},
        {"looking up stops at -80", false, 0.0f, 100.0f, 3, -80.0f, 0.0f},
        {"looking down stops at 80", false, 0.0f, -100.0f, 3, 80.0f, 0.0f},
        {"aiming up stops at -36", true, 0.0f, 100.0f, 3, -36.0f, 0.0f},
        {"aiming down stops at 58", true, 0.0f, -100.0f, 3, 58.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.aimed ? R"("IsAimed": true)" : "");
        finger().mouseX = c.mouseX;
        finger().mouseY = c.mouseY;
        fixture.frames(c.frames);
        EXPECT_NEAR(cam().AimY(), c.pitch, 1e-3f);
        EXPECT_NEAR(cam().x, c.yaw, 1e-3f);
        // AimX reports the yaw with its sign turned round.
        EXPECT_NEAR(cam().AimX(), -c.yaw, 1e-3f);
        if (c.aimed) {
            EXPECT_FLOAT_EQ(cam().y, 9.0f) << "aiming leaves the normal pitch alone";
        }
        const Vec3 euler = object("Cam").eulerAngles();
        // The remainder folds the difference into -180 to 180, so a yaw of -25 reported as 335
        // still matches: 335 + 25 = 360, which gives 0.
        EXPECT_NEAR(std::remainder(euler.x - c.pitch, 360.0f), 0.0f, 1e-2f);
        EXPECT_NEAR(std::remainder(euler.y - c.yaw, 360.0f), 0.0f, 1e-2f);
    }
}

// Checks directions alone, so a flipped sign is caught here even if the gains change.
TEST_F(CameraTest, PositiveAxesTurnTheViewRightAndUp) {
    load();
    fixture.frames(1);
    const Vec3 before = object("Cam").forward();
    finger().mouseX = 4.0f;
    finger().mouseY = 2.0f;
    fixture.frames(1);
    const Vec3 after = object("Cam").forward();
    EXPECT_GT(after.x, before.x);
    EXPECT_GT(after.y, before.y);
}

TEST(CameraClampAngle, WrapsOneTurnThenClamps) {
    struct Case {
        float angle, min, max, expected;
    };
    // One turn is added or taken off before the limits apply: -400 becomes -40 and 800 becomes
    // 440. Exactly -360 is not beyond a full turn and stays as it is.
    const Case cases[] = {
        {10.0f, -80.0f, 80.0f, 10.0f},     {-90.0f, -80.0f, 80.0f, -80.0f},
        {90.0f, -80.0f, 80.0f, 80.0f},     {-400.0f, -80.0f, 80.0f, -40.0f},
        {400.0f, -80.0f, 80.0f, 40.0f},    {-360.0f, -400.0f, 400.0f, -360.0f},
        {800.0f, -400.0f, 800.0f, 440.0f},  // only one turn comes off
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(camera::ClampAngle(c.angle, c.min, c.max), c.expected)
            << c.angle << " in [" << c.min << ", " << c.max << "]";
    }
}

TEST_F(CameraTest, EachModeEasesToItsOwnShoulderOffset) {
    struct Case {
        const char* flags;
        Vec3 offset;
    };
    // The cover flag matters only when aiming and crouching are both on; in the first three cases
    // the offset is what it would be without that flag. All five offsets differ, so a wrong choice
    // cannot pass.
    const Case cases[] = {
        {R"("IsAimedInCoverLeft": true)", {1, 0, 0}},
        {R"("IsCrouched": true, "IsAimedInCoverLeft": true)", {0, 1, 0}},
        {R"("IsAimed": true, "IsAimedInCoverLeft": true)", {0, 0, 1}},
        {R"("IsAimed": true, "IsCrouched": true)", {1, 1, 0}},
        {R"("IsAimed": true, "IsCrouched": true, "IsAimedInCoverLeft": true)", {0, 1, 1}},
    };
    // The text ends in a comma, so flags must follow it.
    const std::string offsets =
        R"("Pivot": [1, 0, 0], "PivotCrouch": [0, 1, 0], "AimPivot": [0, 0, 1],
           "AimCrouchPivot": [1, 1, 0], "AimInCoverLeftPivot": [0, 1, 1], )";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        load(offsets + c.flags);
        fixture.frames(200);
        expectNear(cam().diffPivot, c.offset);
    }
}

// The two corrections run one after the other every frame, looking up first, and the one not in
// use shrinks the vector by 0.92. That order sets the shares. Looking up, v = 0.828 v + 0.092 up
// settles at 0.092 / 0.172 = 0.535; looking down, v = 0.828 v + 0.1 down settles at 0.1 / 0.172 =
// 0.581.
TEST_F(CameraTest, SteepLooksSettleTheAimCorrectionAtFixedShares) {
    const Vec3 up{0.0f, -0.05f, -0.11f};
    const Vec3 down{0.0f, -0.08f, -0.33f};
    // Looking up: v = 0.92 (0.9 v + 0.1 up). Looking down: v = 0.9 * 0.92 v + 0.1 down.
    load();
    finger().mouseY = 100.0f;
    fixture.frames(300);
    expectNear(cam().AdjustAimVector, up * (0.092f / 0.172f), 1e-5f);
    EXPECT_NEAR(0.092f / 0.172f, 0.53f, 0.01f);

    load();
    finger().mouseY = -100.0f;
    fixture.frames(300);
    expectNear(cam().AdjustAimVector, down * (0.1f / 0.172f), 1e-5f);
    EXPECT_NEAR(0.1f / 0.172f, 0.58f, 0.01f);

    // Back between the thresholds both blocks ease it out.
    finger().mouseY = 0.0f;
    // Setting the pitch directly brings it between the thresholds at once, so the single frame
    // that follows shrinks the vector twice: 0.92 * 0.92 = 0.8464.
    cam().y = 0.0f;
    const Vec3 settled = cam().AdjustAimVector;
    fixture.frames(1);
    expectNear(cam().AdjustAimVector, settled * (0.92f * 0.92f), 1e-6f);
}

// A thin solid wall across the view behind the target, its near face at z = nearFaceZ.
std::string wallAt(const char* name, const char* tag, float nearFaceZ) {
    // The text begins with a comma because it follows other objects. The box is 0.2 thick and the
    // head looks at it from greater z, so the centre lies 0.1 behind the near face: a face at -2
    // puts it at -2.1. Its height, 1.7, is that of the head.
    return std::string(R"(, {"name": ")") + name + R"(", "tag": ")" + tag +
           R"(", "position": [0, 1.7, )" + std::to_string(nearFaceZ - 0.1f) +
           R"(], "components": [{"type": "Collider", "shape": "Box", "size": [20, 20, 0.2]}]})";
}

// Where the settled camera would stand, seen from the head, at a distance setting of 1.
Vec3 settledDirection() {
    // Holds for the starting pitch of 9 and no yaw, so tests using it must not drag.
    return glm::normalize(quatFromEuler(Vec3(9.0f, 0.0f, 0.0f)) * -Vec3(-0.32f, 0.11f, 1.14f));
}

TEST_F(CameraTest, AWallPutsTheCameraOnItsSurfaceEveryFrame) {
    load("", "[0, 0, 0]", wallAt("Wall", "Untagged", -2.0f));
    const Vec3 head{0.0f, 1.7f, 0.0f};
    // Stretches the direction until its z reaches the wall. Its z is about -0.961, so the length
    // is 2 / 0.961 = 2.08, well short of the settled distance.
    const Vec3 onWall = head + settledDirection() * (-2.0f / settledDirection().z);
    for (int frame = 0; frame < 3; ++frame) {
        // Once settled, single frames are checked in turn, so a camera that jumped between the
        // wall and its full distance would be caught.
        fixture.frames(frame == 0 ? 200 : 1);
        expectNear(object("Cam").position(), onWall);
        EXPECT_NEAR(cam().correctedDistance, glm::length(onWall - head), kTol);
        // Placed at full distance and pulled in again each frame.
        EXPECT_FLOAT_EQ(cam().currentDistance, 4.0f);
        EXPECT_FLOAT_EQ(cam().desiredDistance, 4.0f);
    }
}

// Just the first thing on the line counts. If it carries the Player or MainCamera tag, the camera
// neither stops at it nor looks past it for the wall at -2, and stands at its full distance, z
// about -4.57.
TEST_F(CameraTest, TheTargetOrAnotherCameraFirstOnTheLineHidesTheWallBehindIt) {
    struct Case {
        const char* tag;
        bool pulledIn;
    };
    for (const Case c :
         {Case{"Player", false}, Case{"MainCamera", false}, Case{"Untagged", true}}) {
        SCOPED_TRACE(c.tag);
        load("", "[0, 0, 0]", wallAt("InTheWay", c.tag, -1.0f) + wallAt("Wall", "Untagged", -2.0f));
        fixture.frames(200);
        const float expectedZ = c.pulledIn ? -1.0f
                                           : -4.56f * std::cos(glm::radians(9.0f)) -
                                                 0.44f * std::sin(glm::radians(9.0f));
        EXPECT_NEAR(object("Cam").position().z, expectedZ, kTol);
    }
}

TEST_F(CameraTest, AHitFartherThanTheCarriedDistanceRaisesIt) {
    // A distance setting of 2 puts the settled camera 2 x 1.19 from the head; a wall 2.2 along
    // that line is met, and 2.2 is more than 2.
    const float wallLength = 2.2f;
    // The length is measured along the slanted line, so the wall's z is 2.2 * -0.961, about -2.11.
    const float wallZ = settledDirection().z * wallLength;
    load(R"("distance": 2)", "[0, 0, 0]", wallAt("Wall", "Untagged", wallZ));
    fixture.frames(200);
    EXPECT_NEAR(cam().currentDistance, wallLength, kTol);
    EXPECT_NEAR(cam().desiredDistance, wallLength, kTol) << "placed with the larger distance";
    EXPECT_NEAR(object("Cam").position().z, wallZ, kTol);
}

// Twelve frames of 3 * 2.5 degrees turn the view by 90, away from the starting direction. The
// camera is still easing then, so a marker placed from the previous frame's position would be off.
TEST_F(CameraTest, AimMarkerStandsTenUnitsInFrontOfTheCamera) {
    load();
    finger().mouseX = 3.0f;
    fixture.frames(12);
    const GameObject& placed = object("Cam");
    expectNear(object("Marker").position(), placed.position() + placed.forward() * 10.0f);
}

TEST_F(CameraTest, WithoutATargetTheCameraStaysWhereItIs) {
    struct Case {
        const char* what;
        const char* settings;
        bool destroyTarget;
    };
    const Case cases[] = {
        {"no target set", R"("LookAt": null)", false},
        {"target destroyed", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scene text already names a LookAt, so the first case repeats the key and relies on
        // the later value winning.
        load(c.settings);
        // Three frames leave the camera about 73 percent of its way to go, so any further
        // following would show as movement.
        fixture.frames(3);
        if (c.destroyTarget) {
            fixture.engine().destroy(object("Target"));  // gone at the end of the next frame
            fixture.frames(1);
        }
        const Vec3 before = object("Cam").position();
        fixture.frames(10);
        expectNear(object("Cam").position(), before, 0.0f);
        // Taking the warnings also empties the list, so each case answers for its own.
        EXPECT_TRUE(engineLog().takeWarnings().empty()) << "a missing target is not a failure";
    }
}

TEST_F(CameraTest, WithoutAnAimMarkerTheCameraIsStillPlaced) {
    // Here too the repeated key has to override the marker named in the scene text.
    load(R"("AimTarget": null)");
    fixture.frames(200);
    expectNear(offsetInCameraFrame(), Vec3(1.28f, -0.44f, -4.56f));
    EXPECT_TRUE(engineLog().takeWarnings().empty());
}

TEST_F(CameraTest, OnlyRunsWhileControlIsOn) {
    load();
    fixture.frames(3);
    const Vec3 before = object("Cam").position();
    cam().CanControll = false;
    // With control on, this drag would turn the view by 5 * 2.5 * 10 = 125 degrees and the
    // unfinished easing would move the camera; neither may happen.
    finger().mouseX = 5.0f;
    fixture.frames(10);
    expectNear(object("Cam").position(), before, 0.0f);
    EXPECT_FLOAT_EQ(cam().x, 0.0f);
}

}  // namespace
}  // namespace rb
