// The camera and scenery test scenes, played through the scenario runner as scripts play them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Assets.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

std::string loadCommand(const std::string& sceneFile) {
    const std::string path = (Assets::defaultRoot() / "scenes" / "test" / sceneFile).string();
    return R"({"do":"load","file":")" + path + "\"}";
}

TEST(CameraScenes, TheSwingReachesAbout164DegreesAfterFiveSeconds) {
    test::RunnerFixture run;
    run(loadCommand("swing.json"));  // the first frame
    run.frames(299);
    const auto euler = run(R"({"do":"inspect","object":"SwingCamera"})")["eulerAngles"];
    EXPECT_NEAR(euler[1].get<double>(), 164.0, 0.5);
    EXPECT_TRUE(run(R"({"do":"state"})")["warnings"].empty());
}

TEST(CameraScenes, FreeLookSceneRunsWithItsScenery) {
    test::RunnerFixture run;
    run(loadCommand("freelook.json"));
    run.seconds(2.0);
    const auto state = run(R"({"do":"state"})");
    EXPECT_TRUE(state["warnings"].empty()) << state.dump();
    // No pointer movement, no look; nothing held, the cube stays square.
    const auto look = run(R"({"do":"inspect","object":"LookCamera"})")["eulerAngles"];
    EXPECT_NEAR(look[0].get<double>(), 0.0, 1e-3);
    EXPECT_NEAR(look[1].get<double>(), 0.0, 1e-3);
}

}  // namespace
}  // namespace rb
