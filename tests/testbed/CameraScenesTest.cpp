// The camera, mover and scenery test scenes, played through the scenario runner as scripts
// play them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Math.h"
#include "scene/Assets.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

// The path goes into the JSON text as it is, so it must hold no quote or backslash.
std::string loadCommand(const std::string& sceneFile) {
    const std::string path = (Assets::defaultRoot() / "scenes" / "test" / sceneFile).string();
    return R"({"do":"load","file":")" + path + "\"}";
}

Vec3 vec3(const nlohmann::json& j) {
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

class CameraScenes : public ::testing::Test {
protected:
    Vec3 position(const std::string& object) {
        return vec3(run(R"({"do":"position","object":")" + object + "\"}"));
    }
    Vec3 euler(const std::string& object) {
        return vec3(run(R"({"do":"inspect","object":")" + object + "\"}")["eulerAngles"]);
    }
    void key(const std::string& name, bool held) {
        run(R"({"do":"key","key":")" + name + R"(","held":)" + (held ? "true" : "false") + "}");
    }
    // The whole state is printed on failure, so the warning's text shows in the test output.
    void expectNoFailures() {
        const auto state = run(R"({"do":"state"})");
        EXPECT_TRUE(state["warnings"].empty()) << state.dump();
    }

    test::RunnerFixture run;
};

// All four scenes go through one runner, one after another, at 600 frames apiece; the trace names
// the scene that failed.
TEST_F(CameraScenes, EveryTestSceneRunsTenSecondsWithoutAFailedStep) {
    for (const char* file : {"thirdperson.json", "freelook.json", "swing.json", "movers.json"}) {
        SCOPED_TRACE(file);
        run(loadCommand(file));
        run.seconds(10.0);
        expectNoFailures();
    }
}

TEST_F(CameraScenes, ThirdPersonCameraSettlesBehindTheWalkersShoulder) {
    run(loadCommand("thirdperson.json"));
    run.frames(200);
    const Vec3 head = position("Walker") + Vec3(0.0f, 1.7f, 0.0f);
    const Quat turned = quatFromEuler(euler("ThirdPersonCamera"));
    // The inverse of the camera's rotation turns the world offset into the camera's own axes, so
    // the expected numbers hold whichever way it faces.
    const Vec3 offset = glm::inverse(turned) * (position("ThirdPersonCamera") - head);
    EXPECT_NEAR(offset.x, 1.28f, 1e-3f);   // right
    EXPECT_NEAR(offset.y, -0.44f, 1e-3f);  // below
    EXPECT_NEAR(offset.z, -4.56f, 1e-3f);  // behind
    // The aim marker ten units ahead.
    const Vec3 ahead = position("AimMarker") - position("ThirdPersonCamera");
    EXPECT_NEAR(glm::length(ahead), 10.0f, 1e-3f);
}

TEST_F(CameraScenes, ThirdPersonCameraTurnsWithADragAndStopsAtTheWall) {
    run(loadCommand("thirdperson.json"));
    run.frames(60);
    // A drag of one axis unit (a twentieth of the screen height) to the right on the right half.
    run(R"({"do":"screen","w":1000,"h":800})");
    run(R"({"do":"touch","phase":"down","x":700,"y":400})");
    run.frames(1);
    run(R"({"do":"touch","phase":"move","x":740,"y":400})");
    // The finger moves and lifts before the next frame runs, so the drag has to count even though
    // the touch is already over.
    run(R"({"do":"touch","phase":"up","x":740,"y":400})");
    run.frames(1);
    EXPECT_NEAR(euler("ThirdPersonCamera").y, 2.5f, 1e-3f);

    // Walk back towards the wall: the camera stands on its near face, z = -25.8.
    run(R"({"do":"move","object":"Walker","position":[0, 0, -22]})");
    run.frames(30);
    EXPECT_NEAR(position("ThirdPersonCamera").z, -25.8f, 1e-3f);
}

TEST_F(CameraScenes, WalkerJumpsAtSevenAndFallsOffTheLedgeAtFifteen) {
    run(loadCommand("thirdperson.json"));
    run.frames(90);
    key("Space", true);
    run.frames(1);
    key("Space", false);
    float peak = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        run.frames(1);
        peak = std::max(peak, position("Walker").y);
    }
    // A jump at speed 7 under a gravity of 15 rises 7 * 7 / (2 * 15) = 49/30, about 1.63. The
    // tolerance allows for the frame steps.
    EXPECT_NEAR(peak, 49.0f / 30.0f, 0.1f);

    // Stand on the ledge, two units up, then step off its edge.
    run(R"({"do":"move","object":"Walker","position":[12, 2.1, 0]})");
    run.frames(90);
    EXPECT_NEAR(position("Walker").y, 2.0f, 0.02f);
    run(R"({"do":"move","object":"Walker","position":[16, 2.0, 0]})");
    run.frames(1);
    // Measuring starts one frame after the step off. Six frames last 0.1 s, so the expected drop
    // is 1.5 units, far more than a fall from rest would cover in that time.
    const float startY = position("Walker").y;
    run.frames(6);
    EXPECT_NEAR((startY - position("Walker").y) / 0.1f, 15.0f, 0.05f);
}

TEST_F(CameraScenes, MoversTurnDriveRunAndFallBackIn) {
    run(loadCommand("movers.json"));
    key("Right", true);
    run.seconds(0.5);
    // Half a second at 120 degrees per second makes 60.
    key("Right", false);
    EXPECT_NEAR(euler("Car").y, 60.0f, 0.05f) << "120 degrees per second";

    run(R"({"do":"set","object":"Runner","component":"Animator","field":"parameters","value":{"Runspeed":3}})");
    const Vec3 runnerFrom = position("Runner");
    run.seconds(1.0);
    EXPECT_NEAR(position("Runner").z - runnerFrom.z, 3.0f, 1e-3f);

    // Pushed off the end of its floor, the side-scroller falls out and comes back at height 20.
    run(R"({"do":"move","object":"Scroller","position":[60, 0, 3]})");
    float lowest = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        run.frames(1);
        const Vec3 p = position("Scroller");
        // While falling, the height does not rise above the lowest seen, so a gain of more than 5
        // marks the return. It comes back at the x where it was put, but with z at 0 instead of 3.
        if (p.y > lowest + 5.0f) {
            EXPECT_FLOAT_EQ(p.x, 60.0f);
            EXPECT_FLOAT_EQ(p.z, 0.0f);
            EXPECT_NEAR(p.y, 20.0f, 1.0f);
            return;
        }
        lowest = std::min(lowest, p.y);
    }
    FAIL() << "the side-scroller never came back";
}

TEST_F(CameraScenes, TheSwingReachesAbout164DegreesAfterFiveSeconds) {
    run(loadCommand("swing.json"));  // the first frame
    // With the frame run by the load this makes 300 frames, five seconds at 60 a second.
    run.frames(299);
    EXPECT_NEAR(euler("SwingCamera").y, 164.0f, 0.5f);
}

}  // namespace
}  // namespace rb
