// What the window and the browser page do around the game's frames: a player who steps away
// from a level being played finds it paused, and a stall never reaches the game as a long frame.
#include <gtest/gtest.h>

#include "input/HostRules.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

struct LeaveCase {
    const char* what;
    const char* setUp;  // runner commands, one per line, after level 1 has run a second
    bool pauses;
};

const LeaveCase kLeaveCases[] = {
    {"playing a level", "", true},
    {"in the menu", R"({"do":"load","scene":0})", false},
    {"already paused",
     R"({"do":"call","object":"InterfaceCamera","component":"GamePlay","method":"PauseButton"})",
     false},
    {"level lost",
     R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"LevelFailed","value":true})",
     false},
    {"level won",
     R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"LevelComplete","value":true})",
     false},
};

TEST(HostRules, LeavingPausesOnlyALevelBeingPlayed) {
    for (const LeaveCase& c : kLeaveCases) {
        SCOPED_TRACE(c.what);
        test::RunnerFixture game;
        game(R"({"do":"load","scene":1})");
        game.seconds(1.0);
        if (*c.setUp != '\0') game(c.setUp);
        const float scaleBefore = game.game->engine().timeScale();

        EXPECT_EQ(pauseLevelIfPlaying(game.game->engine()), c.pauses);
        if (c.pauses) {
            // Exactly what the pause button does: time stops, the paused panel shows, the
            // music is muted and the stick is put away.
            EXPECT_EQ(game.game->engine().timeScale(), 0.0f);
            EXPECT_EQ(game.alpha("PausedPanel"), 1.0);
            EXPECT_EQ(game.alpha("GamePlayPanel"), 0.0);
            EXPECT_EQ(
                game(
                    R"({"do":"get","object":"InterfaceCamera","component":"AudioSource","field":"mute"})"),
                true);
            EXPECT_EQ(game(R"({"do":"active","object":"Joystick"})"), false);
        } else {
            EXPECT_EQ(game.game->engine().timeScale(), scaleBefore);
        }
    }
}

TEST(HostRules, ALevelPausedByLeavingResumesWithItsOwnButton) {
    test::RunnerFixture game;
    game(R"({"do":"load","scene":1})");
    game.seconds(0.5);
    ASSERT_TRUE(pauseLevelIfPlaying(game.game->engine()));
    EXPECT_FALSE(pauseLevelIfPlaying(game.game->engine())) << "a second leave changes nothing";
    game.callGamePlay("ResumeButton");
    EXPECT_EQ(game.game->engine().timeScale(), 1.0f);
    EXPECT_EQ(game.alpha("PausedPanel"), 0.0);
}

TEST(HostRules, FrameTimeIsNeverNegativeNorLongerThanATenthOfASecond) {
    const struct {
        double real;
        float game;
    } cases[] = {{-0.5, 0.0f}, {0.0, 0.0f}, {1.0 / 60.0, 1.0f / 60.0f}, {0.1, 0.1f}, {3.0, 0.1f}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(clampFrameSeconds(c.real), c.game) << c.real;
}

}  // namespace
}  // namespace rb
