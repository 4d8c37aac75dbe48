// A command the runner refuses changes nothing: every command of the runner's table is played
// with each bad value of each of its arguments (of the wrong kind, out of range, naming nothing
// there is), with each required argument left out and with an argument it does not take, in a
// paused level, where a frame changes nothing either. The game's state hash, the interface's
// layout and the focus must be as they were, after the command and after the next frame (input
// a failed command queued would show there).
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "runner/Runner.h"
#include "scene/Fields.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

using Json = nlohmann::json;

// One good command for each command of the runner, with every argument it can take at once
// where they go together; the test spoils one argument at a time. (A new command needs its
// line here: the test says so.)
const char* const kGoodCommands[] = {
    R"({"do":"load","scene":2,"dt":0.02})",
    R"({"do":"load","file":"scenes/level02.json","dt":0.02})",
    R"({"do":"frames","n":2,"dt":0.02})",
    R"({"do":"seconds","t":0.1,"dt":0.02})",
    R"({"do":"call","object":"InterfaceCamera","component":"GamePlay","method":"ResumeButton"})",
    R"({"do":"get","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes"})",
    R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":3})",
    R"({"do":"flag","name":"palyerhealth"})",
    R"({"do":"setflag","name":"palyerhealth","value":5})",
    R"({"do":"pref","key":"PPOne"})",
    R"({"do":"setpref","key":"PPOne","value":1})",
    R"({"do":"prefs"})",
    R"({"do":"move","object":"Crocodile","position":[1,0,1],"rotation":[0,90,0]})",
    R"({"do":"active","object":"Crocodile"})",
    R"({"do":"alpha","object":"PausedPanel"})",
    R"({"do":"text","object":"EnemyesLabel"})",
    R"({"do":"position","object":"Crocodile"})",
    R"({"do":"screen","w":640,"h":360,"dpr":2,"insets":{"left":40,"top":0,"right":40,"bottom":20}})",
    R"({"do":"tap","x":100,"y":100,"id":3})",
    R"({"do":"touch","x":100,"y":100,"id":3,"phase":"down"})",
    R"({"do":"key","key":"Escape","held":true})",
    R"({"do":"pad","button":"Start","held":true,"stick":[0,1]})",
    R"({"do":"focus"})",
    R"({"do":"raycast","from":[0,10,0],"to":[0,-10,0]})",
    R"({"do":"rect","object":"Joystick"})",
    R"({"do":"hit","x":100,"y":100})",
    R"({"do":"find","tag":"Enemy"})",
    R"({"do":"find","component":"GamePlay"})",
    R"({"do":"inspect","object":"Crocodile"})",
    R"({"do":"project","object":"Crocodile"})",
    R"({"do":"render","w":320,"h":180,"scale":0.5})",
    R"({"do":"picture"})",
    R"({"do":"state"})",
    R"({"do":"notice","text":"hello"})",
    R"({"do":"hash"})",
    R"({"do":"record","start":true,"scene":1,"dt":0.02})",
    R"({"do":"replay","file":"no-such.run","watch":true})",
    R"({"do":"bestrun","mode":0,"scene":1,"run":true})",
};

// Bad commands that no kind of argument describes: names of nothing, values a field or flag
// refuses, arguments that go together given apart.
const char* const kBadCommands[] = {
    R"({"do":"load","scene":99})",
    R"({"do":"load","scene":-1})",
    R"({"do":"load","scene":"3"})",
    R"({"do":"load","scene":1.5})",
    R"({"do":"load","scene":3,"dt":-1})",
    R"({"do":"load","file":"scenes/no-such-level.json"})",
    R"({"do":"load","scene":2,"file":"scenes/level02.json"})",
    R"({"do":"load"})",
    R"({"do":"seconds","t":100000})",
    R"({"do":"call","object":"Nobody","component":"GamePlay","method":"ResumeButton"})",
    R"({"do":"call","object":"InterfaceCamera","component":"Nothing","method":"ResumeButton"})",
    R"({"do":"call","object":"InterfaceCamera","component":"GamePlay","method":"Fly"})",
    R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"Nothing","value":3})",
    R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":"many"})",
    R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":1.5})",
    R"({"do":"setflag","name":"nothing","value":5})",
    R"({"do":"setflag","name":"palyerhealth","value":"full"})",
    R"({"do":"setflag","name":"palyerhealth","value":1e7})",
    R"({"do":"setflag","name":"IsNitrosOn","value":1})",
    R"({"do":"setpref","key":"PPOne","value":"1"})",
    R"({"do":"setpref","key":"PPOne","value":1.5})",
    R"({"do":"setpref","key":"PPOne","value":2147483648})",
    R"({"do":"setpref","key":"PPOne","value":null})",
    R"({"do":"move","object":"Nobody","position":[1,0,1]})",
    R"({"do":"move","object":"Crocodile","position":[1,0,1],"rotation":"sideways"})",
    R"({"do":"alpha","object":"Crocodile"})",
    R"({"do":"text","object":"Crocodile"})",
    R"({"do":"touch","x":100,"y":100,"phase":"sideways"})",
    R"({"do":"key","key":"Banana","held":true})",
    R"({"do":"pad","button":"Turbo","held":true})",
    R"({"do":"pad","button":"Start"})",
    R"({"do":"pad","held":true})",
    R"({"do":"pad"})",
    R"({"do":"pad","button":"Start","held":true,"stick":"up"})",
    R"({"do":"find","tag":"Enemy","component":"GamePlay"})",
    R"({"do":"find"})",
    R"({"do":"render","w":320})",
    R"({"do":"inspect","object":"Nobody"})",
    R"({"do":"project","object":"Nobody"})",
    R"({"do":"rect","object":"Nobody"})",
    R"({"do":"record"})",
    R"({"do":"record","start":true,"stop":true})",
    R"({"do":"record","start":true,"scene":99})",
    R"({"do":"record","stop":true})",
    R"({"do":"replay"})",
    R"({"do":"replay","run":5})",
    R"({"do":"replay","run":{"format":1}})",
    R"({"do":"replay","run":{},"file":"a.run"})",
    R"({"do":"replay","file":"assets/config.json"})",
    R"({"do":7})",
    R"({"do":"fly"})",
    R"({"go":"frames","n":1})",
};

// Values of the wrong kind or out of range for an argument of this kind.
std::vector<Json> badValues(const RunnerArgument& argument) {
    const Json notANumber[] = {"1", true, nullptr, Json::array({1}), Json::object()};
    std::vector<Json> values;
    switch (argument.kind) {
        case ArgumentKind::Integer:
            values.assign(std::begin(notANumber), std::end(notANumber));
            values.push_back(1.5);
            values.push_back(static_cast<long long>(argument.min) - 1);
            values.push_back(static_cast<long long>(argument.max) + 1);
            break;
        case ArgumentKind::Number:
            values.assign(std::begin(notANumber), std::end(notANumber));
            values.push_back(argument.min - 1.0);
            values.push_back(argument.max + 1.0);
            break;
        case ArgumentKind::Text:
            values = {5, nullptr, true, Json::array(), Json::object()};
            break;
        case ArgumentKind::TrueFalse:
            values = {1, "true", nullptr};
            break;
        case ArgumentKind::Point:
            values = {"sideways",
                      5,
                      Json::array({1, 2}),
                      Json::array({1, 2, 3, 4}),
                      Json::array({1, "2", 3}),
                      Json::array({nullptr, 0, 0}),
                      Json::array({2 * kMaxFieldMagnitude, 0, 0})};
            break;
        case ArgumentKind::Pair:
            values = {"up",
                      5,
                      Json::array({1}),
                      Json::array({1, 2, 3}),
                      Json::array({"a", 0}),
                      Json::array({2 * kMaxFieldMagnitude, 0})};
            break;
        case ArgumentKind::Edges:
            values = {5,
                      "wide",
                      Json{{"middle", 1}},
                      Json{{"left", argument.min - 1.0}},
                      Json{{"top", "x"}},
                      Json{{"bottom", argument.max + 1.0}}};
            break;
        case ArgumentKind::Value:
            break;  // kBadCommands holds what each command's target refuses
    }
    return values;
}

class RunnerCommands : public ::testing::Test {
protected:
    RunnerCommands() {
        game(R"({"do":"load","scene":1})");
        game.frames(10);
        game.callGamePlay("PauseButton");
        game.frames(2);
    }

    // What a failed command must leave as it was: the state hash (every object's transform,
    // switch and fields, the clock, the game flags, the settings), where the interface lies on
    // the screen, the focus and the notice.
    Json look() {
        const Json state = game(R"({"do":"state"})");
        return Json{{"hash", game(R"({"do":"hash"})")},
                    {"stick", game(R"({"do":"rect","object":"Joystick"})")},
                    {"resume", game(R"({"do":"rect","object":"PausedResumeButton"})")},
                    {"focus", game(R"({"do":"focus"})")},
                    {"notice", state["notice"]}};
    }

    // Plays one bad command: refused, and nothing changed by it or by the frame after it.
    void refused(const Json& command, const Json& before) {
        SCOPED_TRACE(command.dump());
        const Json answer = game.runner->execute(command);
        ASSERT_FALSE(answer["ok"].get<bool>()) << answer.dump();
        EXPECT_FALSE(answer["error"].get<std::string>().empty());
        EXPECT_EQ(look(), before) << answer.dump();
        game.frames(1);
        EXPECT_EQ(look(), before) << "after a frame; " << answer.dump();
    }

    test::RunnerFixture game;
};

TEST_F(RunnerCommands, AFailedCommandChangesNothing) {
    const Json before = look();
    game.frames(1);
    ASSERT_EQ(look(), before) << "a paused level stands still";

    std::set<std::string> covered;
    for (const char* line : kGoodCommands) {
        const Json good = Json::parse(line);
        const std::string name = good["do"].get<std::string>();
        covered.insert(name);
        const std::vector<RunnerCommand> commands = runnerCommands();
        const auto spec = std::find_if(commands.begin(), commands.end(),
                                       [&name](const RunnerCommand& c) { return name == c.name; });
        ASSERT_NE(spec, commands.end()) << name;
        for (const RunnerArgument& argument : spec->arguments) {
            if (!good.contains(argument.name)) continue;
            for (const Json& value : badValues(argument)) {
                Json bad = good;
                bad[argument.name] = value;
                refused(bad, before);
            }
            if (argument.required) {
                Json bad = good;
                bad.erase(argument.name);
                refused(bad, before);
            }
        }
        Json extra = good;
        extra["dT"] = 0.5;  // a misspelt argument is refused, not ignored
        refused(extra, before);
    }
    for (const RunnerCommand& command : runnerCommands()) {
        EXPECT_EQ(covered.count(command.name), 1u) << command.name << " needs a good command here";
    }
    for (const char* line : kBadCommands) refused(Json::parse(line), before);
}

}  // namespace
}  // namespace rb
