// Hostile scene files: each input under tests/fuzz/regressions/scene once crashed the game,
// exhausted it or reached undefined behaviour. Now each is turned away with a message naming
// the file, the place and the reason, and the scene that was playing stays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "base/JsonFile.h"
#include "fuzz/HostileAssets.h"
#include "scene/SceneLoader.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

std::string regression(const std::string& name) {
    std::ifstream in(test::fuzzFolder() / "regressions" / "scene" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SceneLimitsTest : public ::testing::Test {
protected:
    SceneLimitsTest()
        : fixture({}, test::makeHostileAssetRoot(test::makeTempDirectory("hostile-assets"))) {}

    // The message of loading `json`, with the current scene checked to stay.
    std::string rejection(const std::string& json) {
        fixture.engine().loadSceneNow(2);
        std::string message = "accepted";
        try {
            fixture.loadSceneText(json);
        } catch (const SceneError& e) {
            message = e.what();
        }
        EXPECT_EQ(fixture.engine().sceneIndex(), 2) << "the current scene stays";
        return message;
    }

    test::EngineFixture fixture;
};

TEST_F(SceneLimitsTest, EveryRegressionInputIsRejectedWithItsPlaceAndReason) {
    struct Case {
        const char* file;
        const char* place;   // expected in the message
        const char* reason;  // expected in the message
    };
    const Case cases[] = {
        {"deep-brackets.json", "line 1 column 140", "nested deeper than 128 levels"},
        {"deep-objects.json", "\"a8\".children[0]", "objects nest deeper than 32 levels"},
        {"template-loop.json", "objects[0] (Loop) \"Loop\".children[0]",
         "template cycle: Loop -> Loop"},
        {"template-ping-pong.json", "(PingB)", "template cycle: PingA -> PingB -> PingA"},
        {"collider-radius-overflow.json", "scene", "a number out of range"},
        {"collider-size-huge.json", "Collider.size", "expected a number from -1e6 to 1e6"},
        {"position-beyond-float.json", "\"a\".position", "expected a number from -1e6 to 1e6"},
        {"terrain-2000.json", "Terrain.halfSize", "expected a number from 0.5 to 500"},
        {"terrain-water-overflow.json", "scene", "a number out of range"},
        {"collider-radius-huge.json", "Collider.radius", "expected a number from -1e6 to 1e6"},
        {"terrain-water-huge.json", "Terrain.waterAreas", "entry 0: expected a number from"},
        {"terrain-many-water-areas.json", "Terrain.waterAreas", "more than 4096 entries"},
        // The limit falls inside whichever copy reaches it, which depends on the template's size.
        {"many-template-copies.json", "(LevelInterface)", "more than 20000 objects"},
        {"enum-out-of-range.json", "Collider.shape", "unknown value 7"},
        {"integer-wraps.json", "GamePlay.TotalEnmyes", "integer out of range"},
    };
    for (const Case& c : cases) {
        const std::string input = regression(c.file);
        ASSERT_FALSE(input.empty()) << c.file;
        const std::string message = rejection(input);
        EXPECT_NE(message.find(".json: "), std::string::npos) << c.file << ": " << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << c.file << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.file << ": " << message;
    }
}

TEST_F(SceneLimitsTest, LimitsLeaveRoomForRealScenes) {
    // Just inside each limit still loads.
    std::string deep = R"({"name": "leaf"})";
    for (int i = 1; i < kMaxObjectDepth; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
    EXPECT_NO_THROW(fixture.loadSceneText(R"({"objects": [)" + deep + "]}"));
    EXPECT_NO_THROW(fixture.loadSceneText(R"({"objects": [{"name": "Ground", "components": [
        {"type": "Terrain", "halfSize": 500}, {"type": "Collider", "radius": -1e6}]}]})"));
}

TEST(DataFiles, OnlyRegularFilesOfBoundedSizeAreRead) {
    const std::filesystem::path folder = test::makeTempDirectory("data-files");
    const std::filesystem::path fifo = folder / "pipe.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path big = folder / "big.json";
    {
        std::ofstream out(big, std::ios::binary);
        out << std::string(kMaxDataFileBytes + 1, ' ');
    }
    struct Case {
        std::filesystem::path file;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"/dev/zero", "not a regular file"},
        {folder, "not a regular file"},
        {big, "larger than 8 MB"},
        {folder / "missing.json", "cannot be read"},
    };
#ifndef __EMSCRIPTEN__
    // Node's file layer under the web build makes no real pipes: mkfifo leaves a plain file.
    cases.push_back({fifo, "not a regular file"});
#endif
    for (const Case& c : cases) {
        try {
            readDataFile(c.file);
            ADD_FAILURE() << c.file << ": read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.file.string() + ": " + c.reason);
        }
    }
}

}  // namespace
}  // namespace rb
