// Runs travel as JSON and sit on disk as files; both come back whole. A file that is damaged,
// from another version of the game or for a scene the game does not have is refused with one
// clear answer, and the game is left as it was; a replay that goes astray says where and stops.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "replay/RunFile.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

using test::RunnerFixture;

// A short run of level 1: the thumb down on the stick and pushed forward.
nlohmann::json recordShortRun(RunnerFixture& run) {
    // The screen size is set before recording starts, and the recording starts before the thumb
    // goes down, so both touches fall inside the run.
    run(R"({"do":"screen","w":844,"h":390})");
    run(R"({"do":"record","start":true,"scene":1})");
    run(R"({"do":"touch","id":1,"phase":"down","x":120,"y":260})");
    run.frames(5);
    // The fractions put positions that are not whole numbers into the run, so the round trips
    // below would show any rounding. From y 260 to 200.25 the thumb goes 59.75 up the screen.
    run(R"({"do":"touch","id":1,"phase":"move","x":120.5,"y":200.25})");
    // Long enough to pass frame 300, where the first checkpoint falls. The last test expects "300
    // of 406", so changing the frame counts here changes that message too.
    run.frames(400, 0.0167);
    return run(R"({"do":"record","stop":true})");
}

std::filesystem::path writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
    // Binary mode keeps newline bytes as they are. The stream is a temporary, closed at the end of
    // this statement, so the file is complete before its path is returned. A file of the same name
    // is overwritten.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return path;
}

TEST(RunFile, ARunComesBackWholeFromItsFileAndItsJson) {
    RunnerFixture run;
    const nlohmann::json recorded = recordShortRun(run);
    // Qualified because inside a TEST body plain Run would find the member function of
    // testing::Test.
    const rb::Run original = runFromJson(recorded);
    EXPECT_EQ(runToJson(runFromFileBytes(runFileBytes(original))), recorded);
    EXPECT_EQ(runToJson(runFromJson(recorded)), recorded);

    const std::string file = writeFile("riverbite-run-whole.run", runFileBytes(original)).string();
    const nlohmann::json answer = run(R"({"do":"replay","file":")" + file + "\"}");
    EXPECT_EQ(answer["frames"], original.frameCount);
    // A checkpoint is a pair of frame and hash, so back()[1] is the hash of the last one.
    EXPECT_EQ(answer["hash"], recorded["checkpoints"].back()[1]) << "the state it ended in";
}

TEST(RunFile, ABadRunIsRefusedWithOneAnswerAndChangesNothing) {
    RunnerFixture run;
    const nlohmann::json recorded = recordShortRun(run);
    const std::vector<std::uint8_t> whole = runFileBytes(runFromJson(recorded));
    // Edits the JSON and encodes it again, so the file itself is well formed and only the edited
    // field can be the reason for refusal.
    const auto edited = [&recorded](const std::function<void(nlohmann::json&)>& edit) {
        nlohmann::json copy = recorded;
        edit(copy);
        return runFileBytes(runFromJson(copy));
    };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* answer;
    };
    std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 3);
    std::vector<std::uint8_t> flipped = whole;
    // XOR with a value other than zero always changes the byte.
    flipped[whole.size() - 40] ^= 0x5A;
    std::string text(whole.begin(), whole.end());
    // Both strings are 10 characters long, so no later byte moves.
    text.replace(text.find("\"format\":1"), 10, "\"format\":7");
    const std::vector<Case> cases = {
        {"not a run", {'h', 'e', 'l', 'l', 'o'}, "it is not a run file"},
        {"cut short", cut, "it is damaged"},
        {"a flipped byte", flipped, "damaged"},
        {"another format", std::vector<std::uint8_t>(text.begin(), text.end()), "format 7"},
        {"another version", edited([](nlohmann::json& j) { j["game"] = "0.9.0"; }),
         "recorded by version 0.9.0"},
        {"a scene the game lacks", edited([](nlohmann::json& j) { j["scene"] = 40; }),
         "scene 40, which this game does not have"},
    };
    // One hash serves for all the cases, so each refusal must leave the game exactly as it was
    // before the first.
    const std::string before = run(R"({"do":"hash"})");
    for (const Case& c : cases) {
        const std::string file = writeFile("riverbite-run-bad.run", c.bytes).string();
        const nlohmann::json answer = run.answer(R"({"do":"replay","file":")" + file + "\"}");
        ASSERT_FALSE(answer["ok"].get<bool>()) << c.what;
        EXPECT_NE(answer["error"].get<std::string>().find(c.answer), std::string::npos)
            << c.what << ": " << answer["error"];
        // The same file is tried as a watched replay, which must not be left running after the
        // refusal.
        const nlohmann::json watched =
            run.answer(R"({"do":"replay","watch":true,"file":")" + file + "\"}");
        EXPECT_FALSE(watched["ok"].get<bool>()) << c.what;
        EXPECT_TRUE(run(R"({"do":"state"})")["replay"].is_null()) << c.what;
        EXPECT_EQ(run(R"({"do":"hash"})"), before) << c.what << " changed the game";
    }
}

TEST(RunFile, AReplayThatGoesAstraySaysWhereAndStops) {
    RunnerFixture run;
    nlohmann::json recorded = recordShortRun(run);
    // Only the expected hash is spoilt; the inputs still play as recorded, so the mismatch shows
    // at this checkpoint.
    recorded["checkpoints"][0][1] = "0123456789abcdef";
    const nlohmann::json answer =
        run.answer(nlohmann::json{{"do", "replay"}, {"run", recorded}}.dump());
    ASSERT_FALSE(answer["ok"].get<bool>());
    EXPECT_NE(answer["error"].get<std::string>().find("went astray at frame 300 of 406"),
              std::string::npos)
        << answer["error"];

    // Watched, it stops there too and says so on the screen.
    run(nlohmann::json{{"do", "replay"}, {"watch", true}, {"run", recorded}}.dump());
    // Fewer than the run's 406 frames, so the empty replay below means it stopped early, not that
    // it reached its end.
    run.frames(400);
    const nlohmann::json state = run(R"({"do":"state"})");
    EXPECT_TRUE(state["replay"].is_null());
    EXPECT_EQ(state["notice"], "the replay went astray and stopped");
}

}  // namespace
}  // namespace rb
