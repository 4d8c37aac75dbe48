// The best run of a mode and level is the run of the best time, kept in the data folder beside
// the settings (never in them); a slower win leaves it, a faster one replaces it, a tie keeps
// the first. When the level is played again the ghost of the best run goes where its crocodile
// went, unless the player has switched it off, and nothing it does counts in the game's state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/RunnerFixture.h"

namespace rb {
namespace {

using test::RunnerFixture;

class BestRun : public ::testing::Test {
protected:
    BestRun()
        : folder(std::filesystem::temp_directory_path() /
                 ("riverbite-best-" +
                  std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~BestRun() override { std::filesystem::remove_all(folder); }

    // Level 1 won after `seconds` of play; with `push` the thumb drives the crocodile forward
    // meanwhile. Answers where the crocodile was after one second.
    Vec3 winLevelOne(RunnerFixture& run, double seconds, bool push) {
        run(R"({"do":"screen","w":844,"h":390})");
        run(R"({"do":"load","scene":1})");
        if (push) {
            run(R"({"do":"touch","id":1,"phase":"down","x":120,"y":260})");
            run(R"({"do":"touch","id":1,"phase":"move","x":120,"y":200})");
        }
        run.seconds(1.0);
        const nlohmann::json at = run(R"({"do":"position","object":"Crocodile"})");
        run.seconds(seconds - 1.0);
        run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
        run.seconds(3.5);  // the ending, then the success panel
        return Vec3(at[0].get<float>(), at[1].get<float>(), at[2].get<float>());
    }
    int bestMs(RunnerFixture& run) {
        const nlohmann::json best = run(R"({"do":"bestrun","mode":0,"scene":1})");
        return best.is_null() ? -1 : best["levelMs"].get<int>();
    }

    std::filesystem::path folder;
};

TEST_F(BestRun, IsTheRunOfTheBestTimeKeptInAFileOfItsOwn) {
    {
        RunnerFixture run(folder);
        winLevelOne(run, 3.0, false);
        const int first = bestMs(run);
        EXPECT_NEAR(first, 3000, 20);
        winLevelOne(run, 5.0, false);
        EXPECT_EQ(bestMs(run), first) << "a slower win leaves the best run";
        EXPECT_EQ(run(R"({"do":"pref","key":"BestTimeMs1"})"), first);
        winLevelOne(run, 2.0, false);
        EXPECT_NEAR(bestMs(run), 2000, 20) << "a faster one replaces it";
        EXPECT_EQ(run(R"({"do":"pref","key":"BestTimeMs1"})"), bestMs(run));
    }
    EXPECT_TRUE(std::filesystem::exists(folder / "runs" / "best-1.run"));
    std::ifstream settings(folder / "settings.json");
    const std::string text((std::istreambuf_iterator<char>(settings)), {});
    EXPECT_LT(text.size(), 1024u) << "the settings hold numbers, not runs";
    RunnerFixture later(folder);
    EXPECT_NEAR(bestMs(later), 2000, 20) << "found again by the next game";
}

// The best run is found as the run of the best time, so a run's result must read in the very
// numbers the win wrote: rounded as the best time is (a float's half milliseconds included),
// and never 0 ms, which the best time cannot be.
TEST_F(BestRun, ARunsResultIsInTheNumbersTheWinWrote) {
    struct Case {
        double seconds;
        int levelMs;
    };
    for (const Case& c : {Case{0.0, 1}, Case{0.0045, 5}, Case{0.0085, 9}, Case{2.5, 2500}}) {
        RunnerFixture run(folder);
        run(R"({"do":"record","start":true,"scene":1})");
        run.frames(2);
        nlohmann::json set = nlohmann::json::parse(
            R"({"do":"set","object":"LaveledSuccessResult","component":"LevelResult"})");
        set["field"] = "levelSeconds";
        set["value"] = c.seconds;
        run(set.dump());
        const nlohmann::json stopped = run(R"({"do":"record","stop":true})");
        EXPECT_EQ(stopped["result"]["levelMs"], c.levelMs) << c.seconds << " s";
    }
}

TEST_F(BestRun, AnUnreadableFileIsLeftAsideAndReplacedByTheNextBest) {
    std::filesystem::create_directories(folder / "runs");
    std::ofstream(folder / "runs" / "best-1.run") << "riverbite run\n{not json";
    RunnerFixture run(folder);
    EXPECT_EQ(bestMs(run), -1);
    winLevelOne(run, 2.0, false);
    EXPECT_NEAR(bestMs(run), 2000, 20);
}

TEST_F(BestRun, TheGhostRacesTheBestRunAndCountsForNothing) {
    RunnerFixture run(folder);
    const Vec3 bestAtOneSecond = winLevelOne(run, 3.0, true);
    const auto ghost = [&run] { return run(R"({"do":"inspect","object":"Ghost"})"); };

    run(R"({"do":"load","scene":1})");
    run.seconds(1.0);
    const nlohmann::json shown = ghost();
    ASSERT_TRUE(shown["active"].get<bool>()) << "the ghost runs when there is a best run";
    const Vec3 at(shown["position"][0].get<float>(), shown["position"][1].get<float>(),
                  shown["position"][2].get<float>());
    EXPECT_LT(glm::distance(at, bestAtOneSecond), 0.5f) << "where the best run was at 1 s";
    const nlohmann::json crocodile = run(R"({"do":"position","object":"Crocodile"})");
    EXPECT_GT(glm::distance(at, Vec3(crocodile[0].get<float>(), crocodile[1].get<float>(),
                                     crocodile[2].get<float>())),
              2.0f)
        << "this time the crocodile stayed; the ghost went on";

    const std::string hash = run(R"({"do":"hash"})");
    run(R"({"do":"move","object":"Ghost","position":[0,0,0]})");
    EXPECT_EQ(run(R"({"do":"hash"})"), hash) << "the ghost is no part of the game's state";

    run(R"({"do":"setpref","key":"GhostOff","value":1})");
    run.frames(1);
    EXPECT_FALSE(ghost()["active"].get<bool>()) << "switched off";
    run(R"({"do":"setpref","key":"GhostOff","value":0})");
    run.frames(1);
    EXPECT_TRUE(ghost()["active"].get<bool>());
}

}  // namespace
}  // namespace rb
