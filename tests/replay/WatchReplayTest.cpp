// A player who has just won a level: the win is kept as the best run, Watch replay plays the
// run back with the level's cameras at the pace it was played, a tap skips it, and nothing of
// it is ever written to the player's progress or settings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/HuntingBot.h"

namespace rb {
namespace {

using test::HuntingBot;
using test::HuntStyle;
using test::Player;
using test::RunnerFixture;

class WatchReplay : public ::testing::Test {
protected:
    WatchReplay() : player(run, {"PhoneLandscape", 844, 390}) {
        run(R"({"do":"load","scene":2})");
        const test::HuntReport report = HuntingBot(player, HuntStyle{}).hunt(2);
        EXPECT_TRUE(report.successPanel) << report.summary();
        run.frames(30);  // the panel takes taps after its first moments
    }

    std::string hash() { return run(R"({"do":"hash"})").get<std::string>(); }
    // The replay being watched, or null; the runner's warnings meanwhile are kept.
    nlohmann::json replayState() {
        const nlohmann::json state = player.state();
        for (const auto& line : state["warnings"]) warnings.push_back(line.get<std::string>());
        return state["replay"];
    }

    RunnerFixture run;
    Player player;
    std::vector<std::string> warnings;
};

TEST_F(WatchReplay, TheWinIsKeptAsTheBestRunOfItsTime) {
    const nlohmann::json best = run(R"({"do":"bestrun","mode":0,"scene":2})");
    ASSERT_TRUE(best.is_object());
    const double seconds =
        run(R"({"do":"get","object":"LaveledSuccessResult","component":"LevelResult","field":"levelSeconds"})")
            .get<double>();
    EXPECT_NEAR(best["levelMs"].get<int>(), seconds * 1000.0, 1.0);
    EXPECT_EQ(run(R"({"do":"pref","key":"BestTimeMs2"})"), best["levelMs"]);
    EXPECT_GT(best["frames"].get<int>(), 0);
}

TEST_F(WatchReplay, PlaysTheRunBackToItsEndAndLeavesTheGameAsItWas) {
    const std::string before = hash();
    const nlohmann::json prefs = run(R"({"do":"prefs"})");
    const int frames = run(R"({"do":"bestrun","mode":0,"scene":2})")["frames"].get<int>();
    const auto resting = [this] { return run(R"({"do":"picture"})")["resting"].get<bool>(); };
    EXPECT_TRUE(resting()) << "the win's panel stands still";
    player.tap("SuccessWatchReplayButton", "Watch Replay");
    ASSERT_TRUE(replayState().is_object()) << "watching";
    EXPECT_FALSE(resting()) << "a host draws the replay at full pace";
    run.frames(frames / 2);
    const nlohmann::json halfway = replayState();
    ASSERT_TRUE(halfway.is_object());
    EXPECT_NEAR(halfway["frame"].get<int>(), frames / 2, 2) << "at the pace it was played";
    run.frames(frames);
    EXPECT_TRUE(replayState().is_null()) << "over once the run is";
    EXPECT_TRUE(resting()) << "the win's panel again";
    EXPECT_TRUE(warnings.empty()) << "the replay kept to its run: " << warnings.front();
    EXPECT_EQ(run(R"({"do":"prefs"})"), prefs) << "nothing written";
    EXPECT_EQ(hash(), before) << "the won level waited under the replay";
    EXPECT_TRUE(player.shown("LaveledSuccess"));
}

TEST_F(WatchReplay, ATapSkipsIt) {
    player.tap("SuccessWatchReplayButton", "Watch Replay");
    run.frames(30);
    ASSERT_TRUE(replayState().is_object());
    run(R"({"do":"tap","x":420,"y":200})");
    run.frames(1);
    EXPECT_TRUE(replayState().is_null());
    EXPECT_TRUE(player.shown("LaveledSuccess")) << "the tap pressed nothing under the replay";
}

}  // namespace
}  // namespace rb
