// The player's settings survive the game being closed or killed, and a damaged file never
// costs more than the damaged file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

#include "core/Log.h"
#include "services/SettingsStore.h"
#include "support/EngineOnlyFixture.h"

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

TEST_F(SettingsStoreTest, ADamagedFileIsKeptAsideWithOneWarningAndTheGameStartsFromDefaults) {
    const std::string damaged[] = {"{\"PPOne\": 1,", "[1, 2]", "{\"PPOne\": \"one\"}",
                                   "\x01\x02garbage"};
    for (const std::string& text : damaged) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        test::EngineOnlyFixture::writeFile(file, text);

        SettingsStore store(file);
        EXPECT_EQ(store.getInt("PPOne"), 0) << text;
        const auto warnings = engineLog().takeWarnings();
        ASSERT_EQ(warnings.size(), 1u) << text;
        EXPECT_NE(warnings[0].find("damaged"), std::string::npos) << warnings[0];

        int keptAside = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().filename().string().rfind("settings.json.corrupt-", 0) == 0) {
                ++keptAside;
                EXPECT_EQ(readAll(entry.path()), text) << "kept as it was";
            }
        }
        EXPECT_EQ(keptAside, 1) << text;

        store.setInt("PPOne", 1);
        store.commitIfChanged();
        EXPECT_EQ(SettingsStore(file).getInt("PPOne"), 1) << "a fresh file replaces it";
    }
}

TEST_F(SettingsStoreTest, AFolderThatCannotBeWrittenGivesAWarningNotACrash) {
    const std::filesystem::path blocked = dir / "blocked";
    test::EngineOnlyFixture::writeFile(blocked, "a file where a folder should be");
    SettingsStore store(blocked / "settings.json");
    store.setInt("PPOne", 1);
    store.commitIfChanged();
    EXPECT_EQ(store.getInt("PPOne"), 1) << "the value is still there for this run";
    EXPECT_FALSE(engineLog().takeWarnings().empty());
}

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
