// A first run of the game played with a finger only, on a phone held sideways and in a desktop
// window: the consent screen, the menus, level 1 hunted with drags of the stick, the success
// panel and on to level 2. Buttons are found where the layout draws them on that screen, and
// the player steers by where the crocodile and the human are.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/Player.h"

namespace rb {
namespace {

using test::flatDistance;
using test::kWalkSpeed;
using test::Player;
using test::RunnerFixture;
using test::ScreenSize;
using test::stickPushTowards;
using test::turnTowardsDeg;

// The human nearest to the crocodile, or "" when none is left.
std::string nearestHuman(Player& player) {
    const Vec3 croc = player.position("Crocodile");
    std::string nearest;
    double best = 1e9;
    for (const auto& name : player.run()(R"({"do":"find","tag":"Enemy"})")) {
        const double d = flatDistance(croc, player.position(name.get<std::string>()));
        if (d < best) {
            best = d;
            nearest = name.get<std::string>();
        }
    }
    return nearest;
}

class FirstRun : public ::testing::TestWithParam<ScreenSize> {};

TEST_P(FirstRun, FromTheConsentScreenThroughLevelOneToLevelTwo) {
    RunnerFixture run;  // a new install: nothing stored yet
    Player player(run, GetParam());
    run.frames(1);

    // First launch: the consent question, and nothing else.
    EXPECT_TRUE(player.shown("gdprscene"));
    EXPECT_FALSE(player.shown("MainMenuPanel"));
    EXPECT_EQ(player.text("ConsentHeading"), "Your Privacy Matters");
    player.tap("ConsentAcceptButton", "I Accept");
    EXPECT_FALSE(player.shown("gdprscene"));
    ASSERT_TRUE(player.shown("MainMenuPanel"));
    EXPECT_EQ(run(R"({"do":"pref","key":"GDPR"})"), 1);

    player.tap("PlayButton", "Play");
    ASSERT_TRUE(player.shown("ModesSelectionPanel"));
    player.tap("BrownModeButton", "Brown");
    ASSERT_TRUE(player.shown("BrownLevelSelectionPanelPanel"));
    EXPECT_EQ(run.flag("selectcrocodiletexture"), 0);
    player.tap("BrownLevel1Button", "1");
    ASSERT_EQ(player.scene(), 1);
    run.frames(1);  // the level's first frame

    // Level 1 opens on the hint and the counter of humans to catch.
    EXPECT_TRUE(player.shown("GamePlayPanel"));
    EXPECT_TRUE(player.shown("CloudeHintPanel"));
    EXPECT_EQ(player.text("HintLabel"), "Caught 1 Humain For Crocodile best Feed !");
    EXPECT_EQ(player.text("EnemyesLabel"), "1");

    // Hunt: drag the stick towards the nearest human, look again, drag again.
    const Vec3 start = player.position("Crocodile");
    const double levelStart = player.gameTime();
    bool caught = false;
    while (!caught && player.gameTime() - levelStart < 60.0) {
        const std::string human = nearestHuman(player);
        ASSERT_FALSE(human.empty()) << "the level ran out of humans";
        const Vec3 croc = player.position("Crocodile");
        const Vec3 prey = player.position(human);
        const double turn = turnTowardsDeg(player.headingDeg("Crocodile"), croc, prey);
        player.dragStick(
            stickPushTowards(turn, flatDistance(croc, prey), kWalkSpeed, player.stickFeel()), 0.4);
        caught = player.text("EnemyesLabel") != "1";
    }
    ASSERT_TRUE(caught) << "no human caught in a minute of steering";
    EXPECT_GT(flatDistance(start, player.position("Crocodile")), 10.0) << "the stick moved it";
    const std::vector<std::string>& log = player.log();
    EXPECT_EQ(std::count(log.begin(), log.end(), " Enemy Caught"), 1);

    // The target is met: the counter reads 00, the camera swings round the crocodile, and the
    // success panel comes up three seconds later, with game time stopped.
    run.frames(1);
    EXPECT_EQ(player.text("EnemyesLabel"), "00");
    EXPECT_EQ(run(R"({"do":"pref","key":"PPOne"})"), 1) << "the win is recorded for brown level 1";
    run.seconds(2.5);
    EXPECT_FALSE(player.shown("LaveledSuccess")) << "not before three seconds";
    run.seconds(0.6);
    ASSERT_TRUE(player.shown("LaveledSuccess"));
    EXPECT_EQ(player.text("LaveledSuccessHeading"), "Level Complete!");
    EXPECT_EQ(player.state()["timeScale"], 0.0);

    run.seconds(0.5);  // the panel's buttons take taps once it has been up for a moment
    player.tap("SuccessNextButton", "Next Level");
    ASSERT_EQ(player.scene(), 2);
    run.frames(1);
    EXPECT_EQ(player.state()["timeScale"], 1.0);
    EXPECT_TRUE(player.shown("GamePlayPanel"));
    EXPECT_EQ(player.text("EnemyesLabel"), "2");
    EXPECT_EQ(player.text("HintLabel"), "Caught 2 Sheeps For Crocodile best Feed !");
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstRun,
                         ::testing::Values(ScreenSize{"PhoneLandscape", 844, 390},
                                           ScreenSize{"DesktopWindow", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rb
