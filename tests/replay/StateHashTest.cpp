// The state hash answers whether two moments of the game are the same: equal for the same
// play, different for any change a run could make, and unchanged by looking.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RunnerFixture.h"

namespace rb {
namespace {

using test::RunnerFixture;

std::string hashOf(RunnerFixture& run) { return run(R"({"do":"hash"})").get<std::string>(); }

std::string hashAfter(const std::vector<const char*>& play) {
    RunnerFixture run;
    for (const char* command : play) run(command);
    return hashOf(run);
}

TEST(StateHash, TheSamePlayGivesTheSameHashInAnotherGame) {
    const std::vector<const char*> play = {
        R"({"do":"load","scene":4})", R"({"do":"frames","n":90})",
        R"({"do":"touch","id":0,"phase":"down","x":130,"y":600})", R"({"do":"frames","n":30})"};
    const std::string first = hashAfter(play);
    EXPECT_EQ(hashAfter(play), first);
    EXPECT_EQ(first.size(), 16u) << "sixteen hexadecimal digits";
}

TEST(StateHash, LookingChangesNothing) {
    RunnerFixture run;
    run(R"({"do":"load","scene":2})");
    const std::string before = hashOf(run);
    run(R"({"do":"inspect","object":"Crocodile"})");
    run(R"({"do":"state"})");
    run(R"({"do":"render"})");
    run(R"({"do":"prefs"})");
    EXPECT_EQ(hashOf(run), before);
}

// Every kind of state the hash covers, each changed by the smallest step a run could take.
TEST(StateHash, EveryPartOfTheStateCounts) {
    struct Case {
        const char* what;
        const char* change;
    };
    const Case cases[] = {
        {"a frame of play", R"({"do":"frames","n":1})"},
        {"a position", R"({"do":"move","object":"Human1","position":[33.2,0,-49.40001]})"},
        {"a rotation",
         R"({"do":"move","object":"Human1","position":[33.2,0,-49.4],"rotation":[0,1,0]})"},
        {"a registered field",
         R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":7})"},
        {"a game flag", R"({"do":"setflag","name":"CaughtZebra","value":true})"},
        {"a number flag", R"({"do":"setflag","name":"palyerhealth","value":9.999999})"},
        {"the settings store", R"({"do":"setpref","key":"PPTwenty","value":1})"},
        {"an object's switch",
         R"({"do":"call","object":"InterfaceCamera","component":"GamePlay","method":"PauseButton"})"},
    };
    for (const Case& c : cases) {
        RunnerFixture run;
        run(R"({"do":"load","scene":1})");
        const std::string before = hashOf(run);
        run(c.change);
        EXPECT_NE(hashOf(run), before) << c.what;
    }
}

}  // namespace
}  // namespace rb
