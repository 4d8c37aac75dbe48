// Hostile scene files: each input under tests/fuzz/regressions/scene once crashed the game,
// exhausted it or reached undefined behaviour. Now each is turned away with a message naming
// the file, the place and the reason, and the scene that was playing stays.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>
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
        // Counted before anything is built: the copy that passes the limit is named.
        {"many-template-copies.json", "(LevelInterface)", "more than 20000 objects"},
        {"template-fan-out.json", "objects[200] (Fan)", "more than 20000 objects"},
        {"enum-out-of-range.json", "Collider.shape", "unknown value 7"},
        {"integer-wraps.json", "GamePlay.TotalEnmyes", "integer out of range"},
        {"template-name-too-long.json", "objects[0]", "no template named \"TTTTTTTT"},
        {"template-component-a-number.json", "(NumberComponent) \"N\".components[0]",
         "a component needs a \"type\" text"},
        {"template-object-an-array.json", "objects[0]",
         "template \"ArrayObject\" has no \"object\" {...}"},
        {"template-fields-not-an-object.json", "objects[0].fields.\"Collider\"",
         "expected {\"field\": value}"},
        {"nested-scales.json", "\"s2\".children[0] \"s3\".scale",
         "its scale in the world, its parents' included, is beyond 1e12"},
        {"components-on-one-object.json", "\"Many\".components", "more than 64 components"},
        // A template's own fault names it by its place in the asset folder.
        {"template-broken-text.json", "objects[0]: templates/BrokenText.json: line 2",
         "not valid JSON"},
        {"animator-parameter-overflow.json", "Animator.parameters",
         "parameter \"speed\": expected a number from -1e6 to 1e6"},
    };
    for (const Case& c : cases) {
        const std::string input = regression(c.file);
        ASSERT_FALSE(input.empty()) << c.file;
        const std::string message = rejection(input);
        EXPECT_EQ(message.rfind("scene", 0), 0u) << "names the file alone: " << message;
        EXPECT_NE(message.find(".json: "), std::string::npos) << c.file << ": " << message;
        EXPECT_EQ(message.find("json.exception"), std::string::npos) << c.file << ": " << message;
        EXPECT_EQ(message.find(std::filesystem::temp_directory_path().string()), std::string::npos)
            << "no folder of the machine: " << message;
        EXPECT_NE(message.find(c.place), std::string::npos) << c.file << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.file << ": " << message;
    }
}

// A scene within every limit but built to be costly loads and plays: a box scaled to the edge of
// the numbers, twenty thousand colliders in one spot.
TEST_F(SceneLimitsTest, CostlyScenesWithinTheLimitsLoadAndPlay) {
    for (const char* file : {"huge-coordinates.json", "colliders-in-one-spot.json"}) {
        EXPECT_NO_THROW(fixture.loadSceneText(regression(file))) << file;
        fixture.frames(3);
    }
}

TEST_F(SceneLimitsTest, LimitsLeaveRoomForRealScenes) {
    // Just inside each limit still loads.
    std::string deep = R"({"name": "leaf"})";
    for (int i = 1; i < kMaxObjectDepth; ++i) deep = R"({"name": "n", "children": [)" + deep + "]}";
    EXPECT_NO_THROW(fixture.loadSceneText(R"({"objects": [)" + deep + "]}"));
    EXPECT_NO_THROW(fixture.loadSceneText(R"({"objects": [{"name": "Ground", "components": [
        {"type": "Terrain", "halfSize": 500}, {"type": "Collider", "radius": -1e6}]}]})"));
    std::string fans;  // 200 copies of a hundred objects: 20,000
    for (int i = 0; i < 200; ++i) fans += std::string(i > 0 ? "," : "") + R"({"template": "Fan"})";
    EXPECT_NO_THROW(fixture.loadSceneText(R"({"objects": [)" + fans + "]}"));
    std::string components;
    for (std::size_t i = 0; i < kMaxComponentsPerObject; ++i) {
        components += std::string(i > 0 ? "," : "") + R"({"type": "Collider"})";
    }
    EXPECT_NO_THROW(fixture.loadSceneText(R"({"objects": [{"name": "A", "components": [)" +
                                          components + "]}]}"));
    EXPECT_NO_THROW(
        fixture.loadSceneText(R"({"objects": [{"name": "Outer", "scale": [1e6, 1e6, 1e6],
        "children": [{"name": "Inner", "scale": [1e6, 1e6, 1e6]}]}]})"))
        << "two of the largest scales";
}

// A template copy's children are built from the template itself, so a template whose root is
// itself a copy must still have its keys checked as a copy's: children of its own are refused.
TEST_F(SceneLimitsTest, ACopyAtATemplatesRootTakesNoChildrenOfItsOwn) {
    const std::string message = rejection(R"({"objects": [{"template": "CopyOfFan"}]})");
    EXPECT_NE(message.find("(CopyOfFan)"), std::string::npos) << message;
    EXPECT_NE(message.find("unknown key \"children\""), std::string::npos) << message;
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
        {folder / std::string(300, 'x'), "cannot be read"},
    };
#ifndef __EMSCRIPTEN__
    // Node's file layer under the web build makes no real pipes: mkfifo leaves a plain file.
    cases.push_back({fifo, "not a regular file"});
    // The kernel's files say they are small, or empty, and may never end.
    const std::filesystem::path link = folder / "pagemap.json";
    std::filesystem::create_symlink("/proc/self/pagemap", link);
    cases.push_back({"/proc/self/pagemap", "not a regular file"});
    cases.push_back({"/proc/self/status", "not a regular file"});
    cases.push_back({link, "not a regular file"});
    if (std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled")) {
        cases.push_back({"/sys/kernel/mm/transparent_hugepage/enabled", "not a regular file"});
    }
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

#ifndef __EMSCRIPTEN__
// A file swapped for a pipe while it is being read (a path changed between a look and an open)
// never blocks the reader: it reads the file, or refuses what is there now.
TEST(DataFiles, AFileSwappedForAPipeMeanwhileNeverBlocks) {
    const std::filesystem::path folder = test::makeTempDirectory("swapped-file");
    const std::filesystem::path file = folder / "scene.json";
    const std::filesystem::path plain = folder / "plain.json";
    const std::filesystem::path pipe = folder / "pipe.json";
    std::atomic<bool> done{false};
    std::thread swapper([&] {
        for (int round = 0; !done; ++round) {
            if (round % 2 == 0) {
                std::ofstream(plain) << "{}";
                std::filesystem::rename(plain, file);
            } else {
                mkfifo(pipe.c_str(), 0600);
                std::filesystem::rename(pipe, file);
            }
        }
    });
    int read = 0;
    int refused = 0;
    for (int i = 0; i < 10000; ++i) {
        try {
            EXPECT_EQ(readDataFile(file), "{}");
            ++read;
        } catch (const std::runtime_error&) {
            ++refused;
        }
    }
    done = true;
    swapper.join();
    EXPECT_EQ(read + refused, 10000);
}
#endif

}  // namespace
}  // namespace rb
