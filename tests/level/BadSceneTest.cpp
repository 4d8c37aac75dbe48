// A scene that lacks something the game needs breaks only the step that needs it: that step is
// logged once, however often it runs, and the rest of the game plays on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/HuntFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::HuntFixture;

std::string dataFile(const char* name) {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / name).string();
}

// The failed steps the engine reported, each as logged.
std::vector<std::string> failedSteps(HuntFixture& hunt) {
    std::vector<std::string> failed;
    for (const std::string& text : hunt.takeWarnings()) {
        if (text.find("step failed") != std::string::npos) failed.push_back(text);
    }
    return failed;
}

bool mentions(const std::vector<std::string>& lines, const std::string& what) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(what) != std::string::npos;
    });
}

// Plays a test scene as level 4 (target 4).
void loadAsLevelFour(HuntFixture& hunt, const char* file) {
    hunt.engine().loadSceneFileNow(dataFile(file), 4);
    hunt.frames(1);
    hunt.takeWarnings();  // forget what loading said
}

TEST(BadScene, AMissingRagdollObjectFailsOnlyTheBitesStepsThatUseIt) {
    HuntFixture hunt(1);
    loadAsLevelFour(hunt, "MissingRagdoll.json");
    const json said = hunt.pounceOn("Human1");
    EXPECT_EQ(said, json::array({" Enemy Caught"}));
    EXPECT_EQ(hunt.gamePlay("TotalEnmyes"), 3) << "the catch itself is whole";
    EXPECT_FALSE(hunt.joystickAxesEnabled()) << "the bite's steps before the ragdoll still ran";
    EXPECT_EQ(hunt.clip(), "Attack");
    hunt.seconds(10.0);

    const std::vector<std::string> failed = failedSteps(hunt);
    EXPECT_EQ(failed.size(), 2u) << json(failed).dump();
    EXPECT_TRUE(mentions(failed, "Crocodile.update")) << "the per-frame bite, logged once";
    EXPECT_TRUE(mentions(failed, "waitforAttackAnimationPlay"))
        << "the attack sequence that hides it";
    EXPECT_TRUE(hunt.active("CrocodilePlayer"))
        << "the ragdoll swap, another component, went its way";
    EXPECT_EQ(hunt.alpha("CloudeHintPanel"), 0.0) << "the level controller plays on";
    hunt.seconds(10.0);
    EXPECT_TRUE(failedSteps(hunt).empty()) << "nothing logged twice";
}

TEST(BadScene, WithoutTheCryingSoundAHumanCatchStopsWhereItWouldMuteIt) {
    HuntFixture hunt(1);
    loadAsLevelFour(hunt, "NoCryingSound.json");
    EXPECT_EQ(hunt.pounceOn("Human1"), json::array());
    EXPECT_EQ(hunt.object("Human1"), nullptr) << "removed before the step that failed";
    EXPECT_FALSE(hunt.flag("CaughtEnemy").get<bool>());
    EXPECT_EQ(hunt.gamePlay("TotalEnmyes"), 4);
    std::vector<std::string> failed = failedSteps(hunt);
    ASSERT_EQ(failed.size(), 1u) << json(failed).dump();
    EXPECT_TRUE(mentions(failed, "HumanAI.onTriggerEnter"));

    // A running human fails its crying step on every frame; it is logged once.
    hunt.crocodile().setPosition(hunt.object("Human2")->position() + Vec3(3.0f, 0.0f, 0.0f));
    hunt.seconds(2.0);
    failed = failedSteps(hunt);
    ASSERT_EQ(failed.size(), 1u) << json(failed).dump();
    EXPECT_TRUE(mentions(failed, "HumanAI.update"));

    hunt.seconds(7.0);  // the stick is free: nothing was bitten
    EXPECT_EQ(hunt.pounceOn("Sheep1"), json::array({" Enemy Caught"}))
        << "other prey are caught as ever";
    EXPECT_EQ(hunt.gamePlay("TotalEnmyes"), 3);
    EXPECT_TRUE(failedSteps(hunt).empty());
}

}  // namespace
}  // namespace rb
