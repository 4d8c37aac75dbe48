// A script learns that a setting was not saved, and the player sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "hub/Engine.h"
#include "support/EngineFixture.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

TEST(RunnerSettings, TheRunnerSaysWhenASettingWasNotSaved) {
    // A regular file stands where the data folder's parent directory would have to be, so
    // "blocked/data" cannot be created and the save is bound to fail.
    const std::filesystem::path dir = test::makeTempDirectory("runner-settings");
    const std::filesystem::path blocked = dir / "blocked";
    test::EngineFixture::writeFile(blocked, "a file where the data folder should be");
    test::RunnerFixture run(blocked / "data");
    const nlohmann::json answer = run.answer(R"({"do":"setpref","key":"GDPR","value":1})");
    EXPECT_FALSE(answer["ok"].get<bool>()) << answer.dump();
    EXPECT_NE(answer["error"].get<std::string>().find("not saved"), std::string::npos);
    // Failing to save does not undo the change: the value stays set in memory, so this error,
    // unlike a refused command's, leaves something changed.
    EXPECT_EQ(run(R"({"do":"pref","key":"GDPR"})"), 1) << "still set for this run";
    run.frames(1);
    EXPECT_EQ(run(R"({"do":"state"})")["notice"], kUnsavedNotice);
}

}  // namespace
}  // namespace rb
