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
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>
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
        {"cut inside the next key",
         "{\"PPOne\": 5, \"PPTwo\": 3, \"P",
         {{"PPOne", 5}, {"PPTwo", 3}}},
        {"cut after the next key",
         "{\"PPOne\": 5, \"PPTwo\": 3, \"PPThree\":",
         {{"PPOne", 5}, {"PPTwo", 3}}},
        {"cut after a space", "{\"PPOne\": 5, \"PPTwo\": 3 ", {{"PPOne", 5}, {"PPTwo", 3}}},
        {"cut inside a key ending in a digit", "{\"PPOne\": 5, \"BestTimeMs1", {{"PPOne", 5}}},
        {"a NUL byte after the object", std::string("{\"PPOne\": 1}\0", 13), {{"PPOne", 1}}},
        {"a NUL byte and more after the object",
         std::string("{\"PPOne\": 1}\0garbage", 20),
         {{"PPOne", 1}}},
        {"a NUL byte inside a key",
         std::string("{\"PPOne\": 1, \"PP\0Two\": 2}", 25),
         {{"PPOne", 1}}},
        {"a NUL byte right after a number",
         std::string("{\"PPOne\": 1, \"PPTwo\": 2\0}", 25),
         {{"PPOne", 1}}},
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

// Larger settings (best times, more keys) must never push the store's own file over the limit
// it reads: a write that would is refused, and everything written before it stays.
TEST_F(SettingsStoreTest, TheStoreNeverLosesAKeyToItsOwnLimit) {
    const auto longKey = [](int i) { return "Key" + std::to_string(i) + std::string(900, 'x'); };
    SettingsStore store(file);
    store.setInt("PPOne", 7);
    int written = 0;
    while (store.setInt(longKey(written), written)) ++written;
    EXPECT_GT(written, 1000) << "hundreds of times what the game writes fit";
    EXPECT_FALSE(store.hasKey(longKey(written))) << "the refused write changed nothing";
    ASSERT_EQ(engineLog().takeWarnings().size(), 1u);
    EXPECT_FALSE(store.setInt(longKey(written), written));
    EXPECT_TRUE(engineLog().takeWarnings().empty()) << "warned once";
    EXPECT_TRUE(store.setInt("PPOne", 1)) << "a key that does not grow the file is still written";
    ASSERT_TRUE(store.flush());

    EXPECT_LE(std::filesystem::file_size(file), SettingsStore::kMaxFileBytes);
    EXPECT_EQ(std::filesystem::file_size(file), store.fileBytes());
    SettingsStore reader(file);
    EXPECT_EQ(reader.values(), store.values());
    EXPECT_EQ(reader.getInt("PPOne"), 1);
    EXPECT_TRUE(engineLog().takeWarnings().empty()) << "its own file reads clean";
    EXPECT_TRUE(filesStartingWith(dir, "settings.json.corrupt-").empty()) << "nothing set aside";

    reader.setInt("PPTwo", 2);
    ASSERT_TRUE(reader.flush()) << "a full file still takes a change that fits";
    EXPECT_EQ(SettingsStore(file).getInt(longKey(0)), 0);
    EXPECT_EQ(SettingsStore(file).getInt(longKey(written - 1)), written - 1);
}

// A file another program damaged while this copy ran is set aside at the next save, and every
// key this copy knows, and every key still readable in it, is written again.
TEST_F(SettingsStoreTest, ASaveOntoADamagedFileKeepsWhatEitherSideHeld) {
    {
        SettingsStore first(file);
        first.setInt("PPOne", 1);
        ASSERT_TRUE(first.flush());
    }
    SettingsStore store(file);
    test::EngineOnlyFixture::writeFile(file, "{\"PPTwo\": 2, \"PPTh");
    store.setInt("GDPR", 1);
    ASSERT_TRUE(store.flush());
    const std::map<std::string, int> expected = {{"GDPR", 1}, {"PPOne", 1}, {"PPTwo", 2}};
    EXPECT_EQ(SettingsStore(file).values(), expected);
    EXPECT_EQ(engineLog().takeWarnings().size(), 1u);
    EXPECT_EQ(filesStartingWith(dir, "settings.json.corrupt-").size(), 1u);
}

// The browser's storage is the host's: until the host says a save reached it, the keys of that
// save go again into every later save, onto whatever another tab stored meanwhile.
TEST_F(SettingsStoreTest, InTheBrowserAChangeStaysPendingUntilTheStorageHasIt) {
    const auto progress = [](const std::string& key) { return key.rfind("PP", 0) == 0; };
    SettingsStore tab(file);
    tab.keepLargerOf(progress);
    tab.waitForHost();
    tab.setInt("GDPR", 1);
    tab.setInt("PPTwo", 2);
    tab.commitIfChanged();  // into the page's memory only

    // The host brings in what the other tab stored, and saves onto it.
    test::EngineOnlyFixture::writeFile(file, R"({"GDPR": 0, "PPOne": 1, "PPTwo": 0})");
    ASSERT_TRUE(tab.flush());
    const std::map<std::string, int> merged = {{"GDPR", 1}, {"PPOne", 1}, {"PPTwo", 2}};
    EXPECT_EQ(SettingsStore(file).values(), merged) << "both tabs' keys, the win kept";
    tab.savedByHost();

    // Stored now: a later answer of the other tab's is the latest save, the win stays won.
    test::EngineOnlyFixture::writeFile(file, R"({"GDPR": 0, "PPOne": 1})");
    tab.setInt("PPThree", 3);
    ASSERT_TRUE(tab.flush());
    const std::map<std::string, int> later = {
        {"GDPR", 0}, {"PPOne", 1}, {"PPTwo", 2}, {"PPThree", 3}};
    EXPECT_EQ(SettingsStore(file).values(), later);
}

#ifndef __EMSCRIPTEN__
// Another copy holding the lock (busy saving, or hung) costs a frame at most kLockWaitMs; the
// save goes through at the end of a later frame once the lock is free.
TEST_F(SettingsStoreTest, ALockHeldElsewhereDelaysTheSaveNotTheFrame) {
    SettingsStore store(file);
    store.setInt("PPOne", 1);
    ASSERT_TRUE(store.flush());
    const int other = ::open((file.string() + ".lock").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);

    store.setInt("PPTwo", 2);
    const auto started = std::chrono::steady_clock::now();
    for (int frame = 0; frame < 10; ++frame) store.commitIfChanged();
    const double waitedMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started)
            .count();
    EXPECT_LT(waitedMs, 20 * SettingsStore::kLockWaitMs) << "not held up for the lock's holder";
    EXPECT_TRUE(store.waitingForLock());
    EXPECT_TRUE(store.saveError().empty()) << "a busy lock is not a failure";
    EXPECT_TRUE(engineLog().takeWarnings().empty());
    EXPECT_EQ(SettingsStore(file).getInt("PPTwo"), 0);

    ::close(other);  // releases the lock
    std::this_thread::sleep_for(
        std::chrono::duration<double>(SettingsStore::kLockRetrySeconds * 1.5));
    store.commitIfChanged();
    EXPECT_FALSE(store.waitingForLock());
    EXPECT_EQ(SettingsStore(file).getInt("PPTwo"), 2);
}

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
    // The host may say where the settings are kept (the browser says "in this browser").
    for (const char* words : {kUnsavedNotice, "progress can't be saved in this browser"}) {
        SCOPED_TRACE(words);
        std::filesystem::remove_all(dir);
        test::EngineOnlyFixture fixture(file);
        Engine& engine = fixture.engine();
        if (words != kUnsavedNotice) engine.setUnsavedNotice(words);
        fixture.loadSceneText(R"({"objects": []})");
        FullDisk full(8);
        engine.settings().setInt("GDPR", 1);
        fixture.frames(3);
        EXPECT_EQ(engine.notice().shown(), words);
        full.clear();
        fixture.frames(1);
        EXPECT_EQ(SettingsStore(file).getInt("GDPR"), 1) << "saved again once there is room";
    }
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
