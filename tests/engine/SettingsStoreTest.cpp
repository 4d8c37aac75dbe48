// The player's settings survive the game being closed or killed, and a damaged file never
// costs more than the damaged file.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <tuple>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include "base/Log.h"
#include "services/SettingsStore.h"
#include "support/EngineOnlyFixture.h"
#include "ui/Notice.h"

namespace rb {
namespace {

std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SettingsStoreTest : public ::testing::Test {
protected:
    SettingsStoreTest() {
        engineLog().setEcho(false, false);
        engineLog().takeWarnings();
    }
    std::filesystem::path dir = test::makeTempDirectory("settings");
    std::filesystem::path file = dir / "settings.json";
};

TEST_F(SettingsStoreTest, AbsentKeysReadAsTheirDefault) {
    SettingsStore store(file);
    EXPECT_EQ(store.getInt("PPOne"), 0);
    EXPECT_EQ(store.getInt("GDPR", 7), 7);
    EXPECT_FALSE(store.hasKey("GDPR"));
}

TEST_F(SettingsStoreTest, AValueIsOnDiskOnceTheWritingFrameHasEnded) {
    {
        SettingsStore store(file);
        store.setInt("PPNinteen", 19);
        EXPECT_FALSE(std::filesystem::exists(file)) << "nothing written mid-frame";
        store.commitIfChanged();  // what the engine does at the end of every frame
        // No destructor flush is relied on: a killed process never runs one.
        SettingsStore reader(file);
        EXPECT_EQ(reader.getInt("PPNinteen"), 19);
    }
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << "no temporary left behind";
}

TEST_F(SettingsStoreTest, FlushWritesAtOnce) {
    SettingsStore store(file);
    store.setInt("GDPR", 1);
    store.flush();
    EXPECT_EQ(SettingsStore(file).getInt("GDPR"), 1);
}

TEST_F(SettingsStoreTest, AReloadReadsAFileThatCameAfterTheStoreWasMade) {
    SettingsStore early(file);  // as in the browser: the game is made before its storage is read
    early.setInt("GDPR", 0);
    {
        SettingsStore saved(file);
        saved.setInt("GDPR", 1);
        saved.setInt("PPOne", 1);
        saved.flush();
    }
    early.reload();
    EXPECT_EQ(early.getInt("GDPR"), 1) << "the unsaved change is dropped, not the saved answer";
    EXPECT_EQ(early.getInt("PPOne"), 1);
}

// Every file in the folder whose name starts with `prefix`.
std::vector<std::filesystem::path> filesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    }
    return found;
}

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideWithOneWarningAndWhatIsReadableIsKept) {
    using Values = std::map<std::string, int>;
    struct Case {
        const char* name;
        std::string bytes;
        Values kept;
    };
    const Case cases[] = {
        {"first byte 0xFF", "\xff{\"PPOne\": 1}", {}},
        {"control bytes", "\x01\x02garbage", {}},
        {"empty", "", {}},
        {"not an object", "[1, 2]", {}},
        {"a number", "7", {}},
        {"cut short", "{\"PPOne\": 1, \"PPTwo\": 2,", {{"PPOne", 1}, {"PPTwo", 2}}},
        // The last number may itself be cut short ("PPTwelve": 12 read as 1): not kept.
        {"cut inside a number", "{\"PPOne\": 1, \"PPTwelve\": 1", {{"PPOne", 1}}},
        {"one text among integers",
         "{\"PPOne\": 1, \"GDPR\": \"yes\", \"PPTwo\": 2}",
         {{"PPOne", 1}, {"PPTwo", 2}}},
        {"a fraction, a null, a flag",
         "{\"A\": 1.5, \"B\": null, \"C\": true, \"PPOne\": 1}",
         {{"PPOne", 1}}},
        {"out of range",
         "{\"PPOne\": 2147483648, \"PPTwo\": -2147483649, \"GDPR\": 1}",
         {{"GDPR", 1}}},
        {"nested values",
         "{\"PPOne\": {\"x\": 1}, \"PPTwo\": [3], \"PPThree\": 3}",
         {{"PPThree", 3}}},
        {"text after the object", "{\"PPOne\": 1} trailing", {{"PPOne", 1}}},
        {"invalid UTF-8 after good keys", "{\"PPOne\": 1, \"\xc3\x28\": 2}", {{"PPOne", 1}}},
        {"a key that would forge a log line",
         "{\"x\\nwarning: forged\": \"\", \"PPOne\": 1}",
         {{"PPOne", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        test::EngineOnlyFixture::writeFile(file, c.bytes);

        SettingsStore store(file);
        EXPECT_EQ(store.values(), c.kept);
        const auto warnings = engineLog().takeWarnings();
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
        EXPECT_EQ(warnings[0].find('\xff'), std::string::npos) << "no raw byte of the file";

        const auto aside = filesStartingWith(dir, "settings.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), c.bytes) << "kept byte for byte";
        // What was kept is on disk already: a copy killed before its first frame loses nothing.
        EXPECT_EQ(SettingsStore(file).values(), c.kept);
        EXPECT_TRUE(engineLog().takeWarnings().empty()) << "the rewritten file reads clean";

        store.setInt("PPOne", 1);
        store.commitIfChanged();
        EXPECT_EQ(SettingsStore(file).getInt("PPOne"), 1);
    }
}

// Whatever sits at the settings path, start-up goes on at once with defaults and keeps it aside.
TEST_F(SettingsStoreTest, WhatIsNotASmallRegularFileIsSetAsideWithoutWaiting) {
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a folder", [&] { std::filesystem::create_directories(file / "inside"); }},
        {"too large",
         [&] {
             test::EngineOnlyFixture::writeFile(
                 file, "{\"PPOne\": 1" + std::string(SettingsStore::kMaxFileBytes, ' ') + "}");
         }},
#ifndef __EMSCRIPTEN__
        {"a pipe nobody writes to", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to an endless device",
         [&] { std::filesystem::create_symlink("/dev/zero", file); }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        c.plant();
        SettingsStore store(file);
        EXPECT_TRUE(store.values().empty());
        ASSERT_EQ(engineLog().takeWarnings().size(), 1u);
        EXPECT_EQ(filesStartingWith(dir, "settings.json.corrupt-").size(), 1u);
        store.setInt("GDPR", 1);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(SettingsStore(file).getInt("GDPR"), 1);
    }
}

TEST_F(SettingsStoreTest, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    const std::filesystem::path victim = dir / "victim.txt";
    test::EngineOnlyFixture::writeFile(victim, "keep me");
    std::filesystem::create_symlink(victim, file.string() + ".tmp");
    SettingsStore store(file);
    store.setInt("PPOne", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(readAll(victim), "keep me");
    EXPECT_EQ(SettingsStore(file).getInt("PPOne"), 1);
    EXPECT_TRUE(filesStartingWith(dir, "settings.json.tmp-").empty()) << "no temporary left";
}

TEST_F(SettingsStoreTest, TwoCopiesKeepEachOthersKeysAndAWinStaysWon) {
    const auto progress = [](const std::string& key) { return key.rfind("PP", 0) == 0; };
    const auto fastest = [](const std::string& key) { return key.rfind("BestTime", 0) == 0; };
    SettingsStore first(file);
    SettingsStore second(file);  // both started from the same (empty) file
    for (SettingsStore* copy : {&first, &second}) {
        copy->keepLargerOf(progress);
        copy->keepSmallerOf(fastest);
    }

    first.setInt("PPOne", 1);
    first.setInt("PPTwo", 2);
    first.setInt("Skin", 3);
    first.setInt("BestTime1", 40000);
    first.setInt("BestTime2", 90000);
    ASSERT_TRUE(first.flush());
    second.setInt("PPThree", 3);
    second.setInt("PPTwo", 0);          // this copy never won level two: the win stays
    second.setInt("Skin", 4);           // any other key: the later save wins
    second.setInt("BestTime1", 55000);  // slower than the other copy's: the faster stays
    second.setInt("BestTime2", 70000);  // faster: it is kept
    ASSERT_TRUE(second.flush());

    const std::map<std::string, int> expected = {{"BestTime1", 40000}, {"BestTime2", 70000},
                                                 {"PPOne", 1},         {"PPTwo", 2},
                                                 {"PPThree", 3},       {"Skin", 4}};
    EXPECT_EQ(SettingsStore(file).values(), expected);
    EXPECT_EQ(second.values(), expected) << "a save also brings in the other copy's keys";
    first.setInt("GDPR", 1);
    ASSERT_TRUE(first.flush());
    EXPECT_EQ(SettingsStore(file).getInt("PPThree"), 3) << "an unchanged key is not written back";
    EXPECT_EQ(SettingsStore(file).getInt("Skin"), 4);
    EXPECT_EQ(SettingsStore(file).getInt("BestTime2"), 70000);
}

#ifndef __EMSCRIPTEN__
// A disk that fills during the write: the file size limit makes writes fail as ENOSPC would.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() { clear(); }
    void clear() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

TEST_F(SettingsStoreTest, AFullDiskKeepsTheOldFileWarnsOnceAndSavesOnceThereIsRoom) {
    {
        SettingsStore before(file);
        before.setInt("PPOne", 1);
        ASSERT_TRUE(before.flush());
    }
    const std::string old = readAll(file);
    SettingsStore store(file);
    FullDisk full(8);
    store.setInt("PPTwo", 2);
    for (int frame = 0; frame < 5; ++frame) store.commitIfChanged();
    EXPECT_FALSE(store.saveError().empty());
    EXPECT_EQ(readAll(file), old) << "the old file is untouched";
    EXPECT_TRUE(filesStartingWith(dir, "settings.json.tmp-").empty());
    EXPECT_EQ(engineLog().takeWarnings().size(), 1u) << "one warning, not one a frame";
    EXPECT_EQ(store.getInt("PPTwo"), 2) << "the value holds for this run";

    full.clear();
    store.commitIfChanged();
    EXPECT_TRUE(store.saveError().empty());
    EXPECT_EQ(SettingsStore(file).getInt("PPTwo"), 2);
    EXPECT_EQ(SettingsStore(file).getInt("PPOne"), 1);
}

TEST_F(SettingsStoreTest, TheGameShowsOneNoticeWhenItCannotSaveAndPlaysOn) {
    test::EngineOnlyFixture fixture(file);
    Engine& engine = fixture.engine();
    fixture.loadSceneText(R"({"objects": []})");
    FullDisk full(8);
    engine.settings().setInt("GDPR", 1);
    fixture.frames(3);
    EXPECT_EQ(engine.notice().shown(), kUnsavedNotice);
    full.clear();
    fixture.frames(1);
    EXPECT_EQ(SettingsStore(file).getInt("GDPR"), 1) << "saved again once there is room";
}
#endif

TEST(SettingsLocation, FollowsTheDataFolderOverrideThenTheDesktopConvention) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/tmp/rb-data", "/xdg", "/home/p", "/tmp/rb-data"},
        {nullptr, "/xdg", "/home/p", "/xdg/riverbite"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/riverbite"},
    };
    const auto keep = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto saved =
        std::make_tuple(keep("RIVERBITE_DATA_DIR"), keep("XDG_DATA_HOME"), keep("HOME"));
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const Case& c : cases) {
        set("RIVERBITE_DATA_DIR", c.dataDir);
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(SettingsStore::defaultDataDirectory().string(), c.expected);
    }
    const auto restore = [&set](const char* name, const std::optional<std::string>& value) {
        set(name, value ? value->c_str() : nullptr);
    };
    restore("RIVERBITE_DATA_DIR", std::get<0>(saved));
    restore("XDG_DATA_HOME", std::get<1>(saved));
    restore("HOME", std::get<2>(saved));
}

}  // namespace
}  // namespace rb
