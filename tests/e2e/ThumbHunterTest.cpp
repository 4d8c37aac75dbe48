// Levels 1 to 6, each played once from its start, by a hunter with a newcomer's limits
// (ThumbHunter.h): it sees only the screen, decides every 0.4 s, and moves its thumb at most
// 20 CSS px at a time, or on the desktop only presses and lets go of keys. On a phone held
// upright, the same phone turned, and a desktop window, it wins each level within 100 s of
// game time.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <tuple>

#include "e2e/ThumbHunter.h"

namespace rb {
namespace {

using test::HuntScreen;
using test::Player;
using test::RunnerFixture;
using test::ThumbHunter;
using test::ThumbHuntReport;

class ThumbLimitedHunt : public ::testing::TestWithParam<std::tuple<HuntScreen, int>> {};

TEST_P(ThumbLimitedHunt, WinsAtTheFirstTryWithinAHundredSeconds) {
    const auto& [screen, level] = GetParam();
    RunnerFixture run;
    Player player(run, {screen.name, screen.w, screen.h});
    ThumbHunter hunter(player, screen);
    run(R"({"do":"load","scene":)" + std::to_string(level) + "}");
    const ThumbHuntReport report = hunter.hunt(level, 100.0);
    std::cout << report.summary() << "\n";
    EXPECT_TRUE(report.won) << report.summary();
    EXPECT_LE(report.winSeconds, 100.0) << report.summary();
    EXPECT_TRUE(report.successPanel) << report.summary();
    EXPECT_FALSE(report.failed) << report.summary();
    EXPECT_LE(report.longestThumbMoveCss, ThumbHunter::kThumbReachCss + 1e-3) << report.summary();
}

INSTANTIATE_TEST_SUITE_P(Screens, ThumbLimitedHunt,
                         ::testing::Combine(::testing::Values(test::kPhoneUpright,
                                                              test::kPhoneTurned,
                                                              test::kDesktopWindow),
                                            ::testing::Range(1, 7)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Level" +
                                    std::to_string(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace rb
