// The scenario runner answers every line, whatever it holds: each input under
// tests/fuzz/regressions/runner once ended the run, went unanswered or was carried out with a
// wrapped or infinite value. Now each gets an error answer and the next line still runs.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "fuzz/HostileAssets.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

std::vector<nlohmann::json> answersTo(test::RunnerFixture& game, const std::string& input) {
    std::istringstream in(input);
    std::ostringstream out;
    game.runner->run(in, out);
    std::vector<nlohmann::json> answers;
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        answers.push_back(nlohmann::json::parse(line));  // every answer is valid JSON
    }
    return answers;
}

TEST(RunnerInput, EveryBadLineIsAnsweredAndTheRunGoesOn) {
    struct Case {
        const char* file;
        const char* error;  // expected in the answer's error
    };
    const Case cases[] = {
        {"invalid-utf8-in-text.txt", "not valid JSON (or not UTF-8)"},
        {"invalid-utf8-line.txt", "not valid JSON (or not UTF-8)"},
        {"deep-nesting.txt", "nested deeper than 128 levels"},
        {"number-overflow.txt", "a number out of range"},
        {"setpref-wraps.txt", "\"value\" must be an integer from -2147483648 to 2147483647"},
        {"frames-wraps.txt", "\"n\" must be an integer from 0 to 1000000"},
        {"load-wraps.txt", "\"scene\" must be an integer from 0 to 12"},
        {"dt-huge.txt", "\"dt\" must be a number from 1e-06 to 60"},
        {"seconds-huge.txt", "\"t\" must be a number from 0 to 6e+07"},
        // A file outside the asset folder is named without the folders it is in.
        {"load-dev-zero.txt", "zero: not a regular file"},
#ifdef __EMSCRIPTEN__
        {"load-proc-pagemap.txt", "pagemap: cannot be read"},  // the browser has no /proc
#else
        {"load-proc-pagemap.txt", "pagemap: not a regular file"},
#endif
        {"unknown-command.txt", "unknown command \"fly\""},
        {"wrong-type.txt", "\"n\" must be an integer"},
        {"not-an-object.txt", "a command is a JSON object"},
        {"tap-beyond-float.txt", "\"x\" must be a number from -1e+06 to 1e+06"},
        {"setflag-wraps.txt", "\"value\" must be a number from -1e+06 to 1e+06"},
        {"screen-dpr-huge.txt", "\"dpr\" must be a number from 0.1 to 16"},
        {"nul-after-command.txt", "column 24: a NUL byte"},
    };
    test::RunnerFixture game;
    game(R"({"do":"load","scene":3})");
    const nlohmann::json before = game(R"({"do":"state"})");
    for (const Case& c : cases) {
        std::ifstream file(test::fuzzFolder() / "regressions" / "runner" / c.file,
                           std::ios::binary);
        std::stringstream input;
        input << file.rdbuf();
        ASSERT_FALSE(input.str().empty()) << c.file;
        const auto answers = answersTo(game, input.str() + R"({"do":"state"})" + "\n");
        ASSERT_EQ(answers.size(), 2u) << c.file;
        EXPECT_FALSE(answers[0]["ok"].get<bool>()) << c.file;
        const std::string error = answers[0].value("error", "");
        EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
        EXPECT_TRUE(answers[1]["ok"].get<bool>()) << c.file << ": the next line runs";
    }
    // Nothing half-done: same scene and frame, no setting written, health as it was.
    const nlohmann::json after = game(R"({"do":"state"})");
    EXPECT_EQ(after["scene"], before["scene"]);
    EXPECT_EQ(after["frame"], before["frame"]);
    EXPECT_TRUE(std::isfinite(after["time"].get<double>()));
    EXPECT_TRUE(game(R"({"do":"pref","key":"level"})").is_null());
}

TEST(RunnerInput, AnOverlongLineIsAnsweredWithoutBeingKept) {
    test::RunnerFixture game;
    const auto answers =
        answersTo(game, std::string((1u << 20) + 10, 'x') + "\n" + R"({"do":"state"})");
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0]["error"], "not a JSON command: longer than 1 MB");
    EXPECT_TRUE(answers[1]["ok"].get<bool>());
}

}  // namespace
}  // namespace rb
