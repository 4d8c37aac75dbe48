// The level controller's rules as a player meets them: each level's target and hint, health
// that drains with game time and is fed during a catch, failure and success, and progress that
// is kept for good.
#include <gtest/gtest.h>

#include <fstream>

#include "rules/LevelCatalogue.h"
#include "support/EngineFixture.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

using test::RunnerFixture;

// One fixture loads all twelve scenes in turn, so the test also shows that nothing carries over:
// the target, both labels and the health have to be set afresh by each load. The table's last
// column holds the exact text on screen, where a corrected spelling would fail the comparison.
TEST(LevelCatalogue, EveryLevelStartsWithItsTargetAndHint) {
    // The twelve rows as the player reads them, written out here rather than read from the
    // table under test, hint spellings and all.
    struct Row {
        int scene;
        int target;
        const char* hint;
    };
    const Row rows[] = {
        {1, 1, "Caught 1 Humain For Crocodile best Feed !"},
        {2, 2, "Caught 2 Sheeps For Crocodile best Feed !"},
        {3, 3, "Caught 3 zebra For Crocodile best Feed !"},
        {4, 4, "Caught 4 Humain For Crocodile best Feed !"},
        {5, 4, "Caught 4 Sheeps For Crocodile best Feed !"},
        {6, 5, "Caught 5 Zebra For Crocodile best Feed !"},
        {7, 5, "Caught 5 Different Targets For Crocodile best Feed !"},
        {8, 6, "Caught 6 Different Targets For Crocodile best Feed !"},
        {9, 7, "Caught 7 Different Targets For Crocodile best Feed !"},
        {10, 8, "Caught 8 Different Targets For Crocodile best Feed !"},
        {11, 9, "Caught 9 Different Targets For Crocodile best Feed !"},
        {12, 10, "Caught 10 Different Targets For Crocodile best Feed !"},
    };
    RunnerFixture run;
    for (const Row& row : rows) {
        run(R"({"do":"load","scene":)" + std::to_string(row.scene) + "}");
        EXPECT_EQ(run.gamePlay("TotalEnmyes"), row.target) << "scene " << row.scene;
        EXPECT_EQ(run(R"({"do":"text","object":"HintLabel"})"), row.hint) << "scene " << row.scene;
        EXPECT_EQ(run(R"({"do":"text","object":"EnemyesLabel"})"), std::to_string(row.target))
            << "scene " << row.scene;
        // Health starts at 10 and drains 0.1 a second. The load has already played one frame of
        // 1/60 s, so about 9.9983 is expected and not 10.
        EXPECT_FLOAT_EQ(run.flag("palyerhealth").get<float>(), 10.0f - 0.1f / 60.0f)
            << "one frame drained";
    }
    EXPECT_FALSE(levelRow(0).has_value()) << "the menu is no level";
    EXPECT_FALSE(levelRow(13).has_value()) << "there is no thirteenth level";
}

// A slot counts twelve scenes to a mode, modes from 0 and scenes from 1: mode 1, scene 7 gives 1 *
// 12 + 7 = 19, and mode 4, scene 12 gives 60. The key spells that number out, and PPNinteen has to
// stay as it is spelt here, since saved progress is found by this text.
TEST(LevelCatalogue, ProgressKeysFollowTheModeAndScene) {
    struct Case {
        int mode, scene;
        const char* key;
    };
    const Case cases[] = {{0, 1, "PPOne"},         {1, 7, "PPNinteen"},     {1, 9, "PPTwentyOne"},
                          {2, 3, "PPTwentySeven"}, {3, 12, "PPFortyEight"}, {4, 12, "PPSixty"}};
    for (const Case& c : cases) {
        EXPECT_EQ(progressKey(progressSlot(c.mode, c.scene)), c.key) << c.mode << "/" << c.scene;
    }
}

// Ten seconds at 0.1 a second take health from 10 to 9. The tolerance of 0.01 leaves room for the
// extra frame that the load plays, which costs less than 0.002.
TEST(LevelHealth, DrainsATenthPerSecondOfGameTimeAndNotWhilePaused) {
    RunnerFixture run;
    run(R"({"do":"load","scene":5})");
    run.seconds(10.0);
    EXPECT_NEAR(run.flag("palyerhealth").get<double>(), 9.0, 0.01);
    run.callGamePlay("PauseButton");
    // A minute of unpaused play would cost another 6 points, far outside the tolerance, so the
    // same reading as before shows that the drain stopped.
    run.seconds(60.0);
    EXPECT_NEAR(run.flag("palyerhealth").get<double>(), 9.0, 0.01);
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 0.0);
}

// Feeding is counted in frames but the drain in seconds, so the same half second feeds more at a
// higher frame rate: 2 + 3.0 - 0.3 = 4.7 at 60 frames a second, 2 + 1.5 - 0.3 = 3.2 at 30. Making
// the feed depend on time would change the game's balance and fail one of the rows.
TEST(LevelHealth, FeedingFollowsTheFrameRate) {
    struct Case {
        double fps;
        double expectedAfterHalfASecond;  // from 2: +0.1 a frame, -0.6 a second
    };
    for (const Case c : {Case{60.0, 2.0 + 30 * 0.1 - 0.3}, Case{30.0, 2.0 + 15 * 0.1 - 0.3}}) {
        RunnerFixture run;
        run(R"({"do":"load","scene":2})");
        run(R"({"do":"setflag","name":"palyerhealth","value":2.0})");
        run(R"({"do":"setflag","name":"CaughtSheep","value":true})");
        // Half the rate in frames, each one over the rate long, is half a second in both cases.
        // One frame too many or too few would shift health by about 0.1, well beyond the tolerance
        // of 0.02.
        run.frames(static_cast<int>(c.fps / 2), 1.0 / c.fps);
        EXPECT_NEAR(run.flag("palyerhealth").get<double>(), c.expectedAfterHalfASecond, 0.02)
            << c.fps;
    }
}

// Full health of 10 at 0.1 a second lasts 100 seconds. The two checks stand just before and just
// after that moment, and the load's own frame of 1/60 s is too short to push the first one over.
TEST(LevelOutcome, WithFullHealthAndNoCatchTheLevelFailsAfter100Seconds) {
    RunnerFixture run;
    run(R"({"do":"load","scene":3})");
    run.seconds(99.9);
    EXPECT_FALSE(run.gamePlay("LevelFailed").get<bool>());
    run.seconds(0.2);
    EXPECT_TRUE(run.gamePlay("LevelFailed").get<bool>());
}

// Zero lies between the two outcomes: failing takes health below it, winning takes health above
// it. The target is set to 0 as well, which wins the level in the progress tests, so here health
// alone holds the win back.
TEST(LevelOutcome, HealthOfExactlyZeroNeitherFailsNorWins) {
    RunnerFixture run;
    run(R"({"do":"load","scene":4})");
    run.callGamePlay("PauseButton");  // no drain, so health stays where it is put
    run(R"({"do":"setflag","name":"palyerhealth","value":0.0})");
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    run.frames(10);
    EXPECT_FALSE(run.gamePlay("LevelFailed").get<bool>());
    EXPECT_FALSE(run.gamePlay("LevelComplete").get<bool>());
}

TEST(LevelProgress, AWinWritesTheKeyOfItsModeAndSceneAndNoOther) {
    struct Case {
        int mode, scene;
        const char* key;
        // Both the number stored under the key and the slot that ends the names of the best-run
        // keys.
        int value;
    };
    const Case cases[] = {
        {1, 7, "PPNinteen", 19}, {4, 12, "PPSixty", 60}, {2, 3, "PPTwentySeven", 27}};
    for (const Case& c : cases) {
        // A fresh fixture for each case, because the comparison below is with the whole set of
        // preferences and a key left by the case before would break it.
        RunnerFixture run;
        run(R"({"do":"setflag","name":"selectcrocodiletexture","value":)" + std::to_string(c.mode) +
            "}");
        run(R"({"do":"load","scene":)" + std::to_string(c.scene) + "}");
        run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
        run.frames(2);
        EXPECT_TRUE(run.gamePlay("LevelComplete").get<bool>());
        nlohmann::json prefs = run(R"({"do":"prefs"})");
        // Beside the progress key, the win's best run, kept under the same slot.
        const std::string slot = std::to_string(c.value);
        // Each erase returns how many keys it removed, so a sum of 2 proves that both best-run
        // entries were there. Taking them out also leaves the progress key alone for the exact
        // comparison that follows: for slot 19 just PPNinteen with 19.
        EXPECT_EQ(prefs.erase("BestTimeMs" + slot) + prefs.erase("BestHealth" + slot), 2u) << c.key;
        EXPECT_EQ(prefs, nlohmann::json({{c.key, c.value}})) << c.key;
        EXPECT_EQ(run(R"({"do":"text","object":"EnemyesLabel"})"), "00")
            << "the counter reads 00 once won";
    }
}

// Mode 0 and scene 1 make slot 1, so this win would store 1. With 5 already there, an
// unconditional write would lower it to 1 and lose the larger value.
TEST(LevelProgress, AKeyAlreadyHoldingItsOrdinalOrMoreIsLeftAlone) {
    for (const int stored : {1, 5}) {
        RunnerFixture run;
        run(R"({"do":"setflag","name":"selectcrocodiletexture","value":0})");
        run(R"({"do":"setpref","key":"PPOne","value":)" + std::to_string(stored) + "}");
        run(R"({"do":"load","scene":1})");
        run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
        run.frames(3);
        EXPECT_EQ(run(R"({"do":"pref","key":"PPOne"})"), stored);
    }
}

// Both fixtures use the same directory, and the inner block destroys the first before the second
// starts, so the value can only come from the disk.
TEST(LevelProgress, SurvivesARestartOfTheProgram) {
    const auto dir = test::makeTempDirectory("progress");
    {
        RunnerFixture run(dir);
        run(R"({"do":"setflag","name":"selectcrocodiletexture","value":0})");
        run(R"({"do":"load","scene":1})");
        run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
        run.frames(1);  // the frame that wins has ended: the key is on disk
    }
    RunnerFixture again(dir);
    EXPECT_EQ(again(R"({"do":"pref","key":"PPOne"})"), 1);
}

TEST(LevelProgress, ADamagedSettingsFileGivesAWarningAndIsKept) {
    const auto dir = test::makeTempDirectory("damaged");
    // The text breaks off after one complete entry, which is the one that can still be recovered.
    // It has to be written before the fixture is built, since the engine reads its settings as it
    // starts.
    test::EngineFixture::writeFile(dir / "settings.json", "{\"PPOne\": 1, oops");
    RunnerFixture run(dir);
    const auto state = run(R"({"do":"state"})");
    bool warned = false;
    for (const auto& line : state["warnings"]) {
        warned = warned || line.get<std::string>().find("damaged") != std::string::npos;
    }
    EXPECT_TRUE(warned) << state.dump();
    EXPECT_EQ(run(R"({"do":"pref","key":"PPOne"})"), 1) << "the readable win is kept";
    // The damaged file must remain in the folder under a name containing .corrupt-, and exactly
    // once, so one start does not leave several copies.
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        kept += entry.path().filename().string().find(".corrupt-") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(kept, 1);
}

TEST(LevelSequences, PendingSequencesStayBoundedOverATenMinutePause) {
    RunnerFixture run;
    run(R"({"do":"load","scene":4})");
    // A catch in progress and a won level, then the pause: every per-frame request repeats.
    run(R"({"do":"setflag","name":"CaughtEnemy","value":true})");
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    run.frames(5);
    run.callGamePlay("PauseButton");
    run.seconds(60.0);
    const auto afterOneMinute = run(R"({"do":"state"})")["sequences"].get<int>();
    // Nine minutes in steps of 1/30 s are 16,200 frames. A request that added even one sequence a
    // frame would raise the count by that many, so equality with the first minute shows that
    // repeats are not piling up. The limit of 100 below also rules out a count that is steady but
    // already large.
    run.seconds(540.0, 1.0 / 30.0);
    const auto afterTenMinutes = run(R"({"do":"state"})")["sequences"].get<int>();
    EXPECT_EQ(afterTenMinutes, afterOneMinute);
    EXPECT_LT(afterTenMinutes, 100);
}

// The readings at 3.9 and 4.1 seconds stand on either side of the four-second limit. The alpha is
// compared exactly, so a panel already fading at 3.9 seconds would fail.
TEST(LevelHint, ShowsFromTheFirstFrameForFourSecondsOfGameTime) {
    RunnerFixture run;
    run(R"({"do":"load","scene":6})");
    EXPECT_EQ(run.alpha("CloudeHintPanel"), 1.0);
    run.seconds(3.9);
    EXPECT_EQ(run.alpha("CloudeHintPanel"), 1.0);
    run.seconds(0.2);
    EXPECT_EQ(run.alpha("CloudeHintPanel"), 0.0);
    EXPECT_FALSE(run.gamePlay("ShowHintPanel").get<bool>());
}

}  // namespace
}  // namespace rb
