// A win leaves a trace: the fastest time and the most health left are kept per mode and level,
// each only ever bettered; the win panel says "New best" when a run betters either; the level
// grid shows each won level's best time and 1 to 3 stars by its health.
#include <gtest/gtest.h>

#include <string>

#include "e2e/Player.h"
#include "services/SettingsStore.h"
#include "settings/BestRuns.h"
#include "support/HuntFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::HuntFixture;
using test::Player;

TEST(BestRuns, EachRecordIsOnlyEverBettered) {
    struct Run {
        const char* what;
        int timeMs, health;
        bool fasterTime, moreHealth;
        int keptTimeMs, keptHealth;
    };
    const Run runs[] = {
        {"the first win sets both", 61000, 42, true, true, 61000, 42},
        {"slower, with more health left", 75000, 80, false, true, 61000, 80},
        {"faster, with less health left", 50000, 30, true, false, 50000, 80},
        {"worse both ways", 90000, 10, false, false, 50000, 80},
        {"as good is no better", 50000, 80, false, false, 50000, 80},
    };
    SettingsStore settings{std::filesystem::path()};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        const WinRecord record = recordWin(settings, 14, run.timeMs, run.health);
        EXPECT_EQ(record.fasterTime, run.fasterTime);
        EXPECT_EQ(record.moreHealth, run.moreHealth);
        EXPECT_EQ(settings.getInt("BestTimeMs14"), run.keptTimeMs);
        EXPECT_EQ(settings.getInt("BestHealth14"), run.keptHealth);
    }
    EXPECT_FALSE(bestRun(settings, 2).won()) << "another slot keeps nothing of it";
    EXPECT_EQ(settings.values().size(), 2u);
}

TEST(BestRuns, StarsComeFromTheHealthLeftAndTheGridReadsStarsAndTime) {
    struct Case {
        int timeMs, health;
        int stars;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, 0, ""},
        {12400, 1, 1, "\u2605\u2606\u2606 0:12"},
        {47000, 39, 1, "\u2605\u2606\u2606 0:47"},
        {47000, 40, 2, "\u2605\u2605\u2606 0:47"},
        {95500, 69, 2, "\u2605\u2605\u2606 1:36"},
        {95000, 70, 3, "\u2605\u2605\u2605 1:35"},
        {600000, 100, 3, "\u2605\u2605\u2605 10:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(starsForHealth(c.health), c.stars) << c.health;
        EXPECT_EQ(bestRunText(BestRun{c.timeMs, c.health}), c.shown) << c.health;
    }
}

// The hunt for level 1's human, played until the catch at `catchAfterSeconds`; returns once the
// success panel is up and takes taps.
void winLevelOne(HuntFixture& hunt, double catchAfterSeconds) {
    hunt.load(1);
    hunt.seconds(catchAfterSeconds);
    hunt.pounceOn(hunt(R"({"do":"find","tag":"Enemy"})")[0].get<std::string>());
    hunt.seconds(3.5);
    ASSERT_EQ(hunt.alpha("LaveledSuccess"), 1.0);
}

TEST(BestRuns, TheWinPanelSaysNewBestOnlyWhenARunBettersTheRecord) {
    HuntFixture hunt(1);
    Player player(hunt, {"PhoneLandscape", 844, 390});
    const auto newBest = [&] { return player.text("LaveledSuccessNewBest"); };

    winLevelOne(hunt, 8.0);
    EXPECT_EQ(newBest(), "New best") << "a first win";
    const json time = hunt(R"({"do":"pref","key":"BestTimeMs1"})");
    const json health = hunt(R"({"do":"pref","key":"BestHealth1"})");
    EXPECT_NEAR(time.get<int>(), 8000, 100);
    EXPECT_NEAR(health.get<int>(), 92, 1);

    // Again, and a slower hunt leaves less health: the records stand and nothing is said.
    winLevelOne(hunt, 20.0);
    EXPECT_EQ(newBest(), "");
    EXPECT_EQ(hunt(R"({"do":"pref","key":"BestTimeMs1"})"), time);
    EXPECT_EQ(hunt(R"({"do":"pref","key":"BestHealth1"})"), health);

    winLevelOne(hunt, 3.0);
    EXPECT_EQ(newBest(), "New best");
    EXPECT_LT(hunt(R"({"do":"pref","key":"BestTimeMs1"})").get<int>(), time.get<int>());
    EXPECT_TRUE(
        hunt(
            R"({"do":"get","object":"LaveledSuccessResult","component":"LevelResult","field":"newBestTime"})")
            .get<bool>());
}

TEST(BestRuns, EachModeKeepsItsOwnAndTheGridShowsThemInTheMenu) {
    HuntFixture hunt(1);
    Player player(hunt, {"PhoneUpright", 390, 844});
    hunt(R"({"do":"setpref","key":"GDPR","value":1})");
    hunt(R"({"do":"setpref","key":"PPTwelve","value":12})");  // the blue mode is open
    hunt(R"({"do":"setflag","name":"selectcrocodiletexture","value":1})");
    winLevelOne(hunt, 5.0);
    EXPECT_TRUE(hunt(R"({"do":"pref","key":"BestTimeMs1"})").is_null());
    ASSERT_FALSE(hunt(R"({"do":"pref","key":"BestTimeMs13"})").is_null()) << "blue level 1";

    player.tap("SuccessMainMenuButton", "Main Menu");
    hunt.frames(2);
    player.tap("PlayButton", "Play");
    player.tap("BlueModeButton", "Blue");
    ASSERT_EQ(hunt.alpha("BlueLevelSelectionPanelPanel"), 1.0);
    EXPECT_EQ(player.text("BlueLevel1Record"), "\u2605\u2605\u2605 0:05");
    EXPECT_EQ(player.text("BlueLevel2Record"), "") << "not won yet";
    EXPECT_EQ(player.text("BrownLevel1Record"), "") << "the brown mode's own level 1";
}

// Level 12 ends the game without a panel; its win is kept all the same.
TEST(BestRuns, TheLastLevelsWinIsKept) {
    HuntFixture hunt(12);
    hunt.seconds(2.0);
    hunt(
        R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    hunt.seconds(0.2);
    EXPECT_NEAR(hunt(R"({"do":"pref","key":"BestTimeMs12"})").get<int>(), 2000, 100);
    EXPECT_GT(hunt(R"({"do":"pref","key":"BestHealth12"})").get<int>(), 0);
}

}  // namespace
}  // namespace rb
