// How hosts pace their frames: the world's resolution under the Quality setting and the frame
// time, and resting while nothing moves.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "pacing/ResolutionBudget.h"
#include "pacing/Resting.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

// The browser's budget on an upright phone at three device pixels a point.
constexpr int kPhoneW = 1170;
constexpr int kPhoneH = 2532;
// The scale applies to width and height alike, so the pixel count goes with its square and the
// root is needed: 600,000 / 2,962,440 is about 0.2025, whose root is about 0.45. That draws
// roughly 527 by 1139 pixels.
const float kPhoneBudgetScale = std::sqrt(6.0e5f / (1170.0f * 2532.0f));

// High keeps 1.0 even through slow frames, and Low stays at half the budget's scale whatever the
// frame times. Only Auto moves: 20 frames of 40 ms cost one step, to 0.85, and ten such windows
// end at the floor of 0.5.
TEST(ResolutionBudget, TheWorldsScaleFollowsTheQualitySettingAndTheFrameTime) {
    struct Case {
        const char* what;
        Quality quality;
        double budget;
        int widthPx, heightPx;
        std::vector<double> frames;  // milliseconds, each window of 20 the same
        float scale;
    };
    const std::vector<double> fast(60, 16.7);
    const std::vector<double> slow(20, 40.0);
    const std::vector<double> slowLong(200, 40.0);
    // The 400 ms frame lifts this window's mean to about 35.9 ms, close to the slow case's 40,
    // though 19 of its 20 frames are fast. Expecting 1.0 means a lone stall must not pass for a
    // slow window.
    std::vector<double> oneHitch(20, 16.7);
    oneHitch[7] = 400.0;
    // One slow window takes the scale down to 0.85, then two fast ones must bring it back to 1.0.
    std::vector<double> slowThenFast(20, 40.0);
    slowThenFast.insert(slowThenFast.end(), 40, 16.7);
    const Case cases[] = {
        {"high draws every pixel", Quality::High, ResolutionBudget::kBrowserPixels, kPhoneW,
         kPhoneH, slowLong, 1.0f},
        {"auto within the desktop's budget", Quality::Auto, ResolutionBudget::kDesktopPixels, 1280,
         720, fast, 1.0f},
        {"auto on a dense phone", Quality::Auto, ResolutionBudget::kBrowserPixels, kPhoneW, kPhoneH,
         fast, kPhoneBudgetScale},
        {"auto shrinks a step while slow", Quality::Auto, ResolutionBudget::kDesktopPixels, 1280,
         720, slow, 0.85f},
        {"never below half the budget's scale", Quality::Auto, ResolutionBudget::kDesktopPixels,
         1280, 720, slowLong, 0.5f},
        {"one long frame changes nothing", Quality::Auto, ResolutionBudget::kDesktopPixels, 1280,
         720, oneHitch, 1.0f},
        {"fast again, it grows back", Quality::Auto, ResolutionBudget::kDesktopPixels, 1280, 720,
         slowThenFast, 1.0f},
        {"low is half the budget's scale", Quality::Low, ResolutionBudget::kDesktopPixels, 1280,
         720, slowLong, 0.5f},
        {"low on a dense phone", Quality::Low, ResolutionBudget::kBrowserPixels, kPhoneW, kPhoneH,
         fast, kPhoneBudgetScale * 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A budget remembers earlier frames, so each case needs its own, kept for all of that
        // case's frames.
        ResolutionBudget budget(c.budget);
        float scale = 0.0f;
        // Only the answer after the last frame is kept and compared; the steps on the way are not
        // checked.
        for (const double ms : c.frames) scale = budget.scale(c.quality, ms, c.widthPx, c.heightPx);
        EXPECT_NEAR(scale, c.scale, 1e-4f);
    }
}

// Auto and Low cap the device's ratio at 2, so 2.75 gives 2, while High passes 3 through. A
// reported ratio of 0 becomes 1, which keeps the canvas from having no size.
TEST(ResolutionBudget, TheBrowsersCanvasHasAtMostTwoPixelsAPointButAtHigh) {
    const struct {
        Quality quality;
        double device;
        double canvas;
    } cases[] = {{Quality::Auto, 1.0, 1.0}, {Quality::Auto, 2.0, 2.0}, {Quality::Auto, 3.0, 2.0},
                 {Quality::Low, 2.75, 2.0}, {Quality::High, 3.0, 3.0}, {Quality::Auto, 0.0, 1.0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(canvasPixelRatio(c.quality, c.device), c.canvas)
            << static_cast<int>(c.quality) << " at " << c.device;
    }
}

TEST(ResolutionBudget, TheQualitySettingReadsAsAutoUnlessItSaysOtherwise) {
    // One game serves all rows and nothing clears the setting, so the absent row has to stay
    // first. Values outside 0 to 2 must read as Auto.
    test::RunnerFixture game;
    const struct {
        const char* value;  // null: absent
        Quality quality;
    } cases[] = {{nullptr, Quality::Auto}, {"0", Quality::Auto}, {"1", Quality::High},
                 {"2", Quality::Low},      {"7", Quality::Auto}, {"-1", Quality::Auto}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "absent");
        if (c.value != nullptr)
            game(std::string(R"({"do":"setpref","key":"Quality","value":)") + c.value + "}");
        EXPECT_EQ(quality(game.game->settings()), c.quality);
    }
}

TEST(Resting, AHostRestsWhileGameTimeStandsStillAndDrawsNothingHidden) {
    test::RunnerFixture game;
    game(R"({"do":"load","scene":2})");
    game(R"({"do":"frames","n":5})");
    Game& played = *game.game;
    const RestPlan play = restPlan(played, false);
    EXPECT_TRUE(play.draw);
    EXPECT_FALSE(play.onlyIfChanged);
    EXPECT_EQ(play.waitMs, 0);
    // The second argument says the host is hidden. It outweighs the running level: nothing is
    // drawn and the wait is the hidden one, though game time has not stopped.
    const RestPlan hidden = restPlan(played, true);
    EXPECT_FALSE(hidden.draw);
    EXPECT_EQ(hidden.waitMs, kHiddenWaitMs);
    game.callGamePlay("PauseButton");
    const RestPlan paused = restPlan(played, false);
    // A paused level is still offered for drawing, but only when its picture has changed, with a
    // wait between looks.
    EXPECT_TRUE(paused.draw);
    EXPECT_TRUE(paused.onlyIfChanged);
    EXPECT_EQ(paused.waitMs, kRestWaitMs);
}

TEST(Resting, APausedPictureStaysTheSameUntilThePlayerMovesTheFocus) {
    test::RunnerFixture game;
    game(R"({"do":"setpref","key":"GDPR","value":1})");
    game(R"({"do":"load","scene":2})");
    game(R"({"do":"frames","n":30})");
    // The running level must not count as resting, or the same answer after the pause would prove
    // nothing.
    EXPECT_FALSE(game(R"({"do":"picture"})")["resting"].get<bool>());
    game(R"({"do":"key","key":"Escape","held":true})");
    game(R"({"do":"frames","n":1})");
    game(R"({"do":"key","key":"Escape","held":false})");
    // A few frames pass before the reference picture is taken, so that the pause has taken effect
    // and the key's release is behind it.
    game(R"({"do":"frames","n":5})");
    const nlohmann::json paused = game(R"({"do":"picture"})");
    EXPECT_TRUE(paused["resting"].get<bool>());
    game(R"({"do":"frames","n":120})");
    // Compares the whole answer, the resting flag as well as the signature.
    EXPECT_EQ(game(R"({"do":"picture"})"), paused) << "two seconds paused, the same picture";
    game(R"({"do":"key","key":"Down","held":true})");
    game(R"({"do":"frames","n":1})");
    game(R"({"do":"key","key":"Down","held":false})");
    game(R"({"do":"frames","n":1})");
    // Only the signature is compared, since moving the focus changes the picture without ending
    // the pause.
    EXPECT_NE(game(R"({"do":"picture"})")["signature"], paused["signature"]) << "the focus moved";
}

}  // namespace
}  // namespace rb
