// Every level played to the end by the simple hunter (HuntingBot.h) through the stick and the
// nitro button, on a phone held sideways. Each level must be won within four minutes of game
// time; a level that is not says which prey were left and where. Each run prints its summary
// line, from which docs/playtest.md is written; tools/playtest/PlaytestReport.cpp plays the same
// levels without nitro for the same notes.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "e2e/HuntingBot.h"

namespace rb {
namespace {

using test::HuntingBot;
using test::HuntReport;
using test::HuntStyle;
using test::Player;
using test::RunnerFixture;

HuntReport playLevel(int level, HuntStyle style) {
    RunnerFixture run;
    Player player(run, {"PhoneLandscape", 844, 390});
    run(R"({"do":"load","scene":)" + std::to_string(level) + "}");
    const HuntReport report = HuntingBot(player, style).hunt(level);
    std::cout << report.summary() << "\n";
    return report;
}

class Playthrough : public ::testing::TestWithParam<int> {};

TEST_P(Playthrough, TheHunterWinsWithinFourMinutes) {
    const HuntReport report =
        playLevel(GetParam(), HuntStyle{.nitro = true, .timeLimitSeconds = 240.0});
    EXPECT_TRUE(report.won) << report.summary();
    EXPECT_TRUE(report.successPanel) << report.summary();
    EXPECT_EQ(report.endOfGamePanel, GetParam() == 12)
        << "the last level ends on the end-of-game panel, every other on the success panel; "
        << report.summary();
    EXPECT_FALSE(report.failed) << report.summary();
    EXPECT_TRUE(report.misplaced.empty()) << report.summary();
}

INSTANTIATE_TEST_SUITE_P(Level, Playthrough, ::testing::Range(1, 13));

}  // namespace
}  // namespace rb
