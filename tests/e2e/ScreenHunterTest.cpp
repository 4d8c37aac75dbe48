// Levels 1 to 6 played by a hunter that sees only the screen (ScreenHunter.h): the prey
// pointer and the prey in view are enough to find every meal, on a phone held sideways, within
// 100 s of game time each.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "e2e/ScreenHunter.h"

namespace rb {
namespace {

using test::Player;
using test::RunnerFixture;
using test::ScreenHunter;
using test::ScreenHuntReport;

class ScreenOnlyHunt : public ::testing::TestWithParam<int> {};

TEST_P(ScreenOnlyHunt, WinsWithinAHundredSecondsByWhatTheScreenShows) {
    RunnerFixture run;
    Player player(run, {"PhoneLandscape", 844, 390});
    run(R"({"do":"load","scene":)" + std::to_string(GetParam()) + "}");
    const ScreenHuntReport report = ScreenHunter(player, true).hunt(GetParam(), 100.0);
    std::cout << report.summary() << "\n";
    EXPECT_TRUE(report.won) << report.summary();
    EXPECT_LE(report.winSeconds, 100.0) << report.summary();
    EXPECT_TRUE(report.successPanel) << report.summary();
    EXPECT_FALSE(report.failed) << report.summary();
}

INSTANTIATE_TEST_SUITE_P(Level, ScreenOnlyHunt, ::testing::Range(1, 7));

}  // namespace
}  // namespace rb
