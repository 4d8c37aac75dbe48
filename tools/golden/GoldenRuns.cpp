// The golden runs' keeper (tests/support/GoldenRun.h). It plays every golden run back under the
// game as it is now and says what differs from what the file kept: the first frame whose state
// is another, and at the first of the five points after it, which objects and which of their
// fields. With --rewrite it then has the hunter win each level again, records that run and
// writes the file anew: the one command to run when a change to the rules is meant.
//
//   build/native/tests/riverbite_golden_runs [--rewrite] [LEVEL...]   (levels 1 to 12)
//
// Without --rewrite it exits 1 when any run differs, as the test does.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Log.h"
#include "base/StateDigest.h"
#include "e2e/HuntingBot.h"
#include "replay/ReplayStage.h"
#include "replay/StateHash.h"
#include "scene/Scene.h"
#include "support/GoldenRun.h"

namespace rb {
namespace {

using test::GoldenRun;

// A phone's frames: mostly a sixtieth of a second, a little off now and then, and a dropped
// frame; the run then also keeps a step that varies.
const std::vector<double> kPhoneFrames = {1.0 / 60, 0.0166,   0.0168, 1.0 / 60, 0.0171,
                                          0.0162,   1.0 / 60, 0.0334, 1.0 / 60, 0.0167};

// An object's state at a point as the file keeps it: the object's digest, then a byte a part.
std::string objectState(const GameObject& object) {
    StateDigest whole;
    digestObject(object, whole);
    char text[16];
    std::snprintf(text, sizeof text, "%08x:", static_cast<unsigned>(whole.value() & 0xFFFFFFFFu));
    std::string state = text;
    for (const StatePart& part : stateParts(object)) {
        std::snprintf(text, sizeof text, "%02x", static_cast<unsigned>(part.digest & 0xFF));
        state += text;
    }
    return state;
}

std::map<std::string, std::string> sceneStates(const Scene& scene) {
    std::map<std::string, std::string> states;
    for (const GameObject* object : scene.objects()) {
        if (object->compareTag(kOutsideTheRunTag)) continue;
        states[scene.referenceName(*object)] = objectState(*object);
    }
    return states;
}

// The parts of an object, by name, at a point of the replay now.
std::map<std::string, std::vector<std::string>> scenePartNames(const Scene& scene) {
    std::map<std::string, std::vector<std::string>> names;
    for (const GameObject* object : scene.objects()) {
        std::vector<std::string>& list = names[scene.referenceName(*object)];
        for (const StatePart& part : stateParts(*object)) list.push_back(part.name);
    }
    return names;
}

// A run played back under the game as it is now, looked at the way a golden file keeps it.
struct Replayed {
    std::string loadedHash;
    std::map<std::string, std::string> loaded;
    std::vector<std::uint16_t> frameHashes;
    std::vector<std::string> pointHashes;
    std::vector<std::map<std::string, std::string>> states;  // every object, at each point
    std::vector<std::map<std::string, std::vector<std::string>>> partNames;
};

Replayed replay(Game& game, const Run& run, const std::vector<std::uint32_t>& points) {
    ReplayStage stage(game.registry(), game.assetRoot(), game.config(), run, false);
    Replayed r;
    const auto hash = [&stage] {
        return stage.withItsFlags([&stage] { return stateHash(stage.engine()); });
    };
    r.loadedHash = digestText(hash());
    r.loaded = sceneStates(stage.engine().scene());
    while (!stage.player().finished()) {
        stage.step();
        const std::uint64_t now = hash();
        r.frameHashes.push_back(static_cast<std::uint16_t>(now & 0xFFFF));
        if (std::find(points.begin(), points.end(), stage.player().framesPlayed()) !=
            points.end()) {
            r.pointHashes.push_back(digestText(now));
            r.states.push_back(sceneStates(stage.engine().scene()));
            r.partNames.push_back(scenePartNames(stage.engine().scene()));
        }
    }
    return r;
}

// The file's form of the states at each point: only what is no longer as loaded.
std::vector<std::map<std::string, std::string>> changesSinceLoaded(const Replayed& r) {
    std::vector<std::map<std::string, std::string>> all;
    for (const auto& states : r.states) {
        std::map<std::string, std::string> changed;
        for (const auto& [name, state] : states) {
            const auto was = r.loaded.find(name);
            if (was == r.loaded.end() || was->second != state) changed[name] = state;
        }
        for (const auto& [name, state] : r.loaded) {
            if (states.count(name) == 0) changed[name] = "gone";
        }
        all.push_back(changed);
    }
    return all;
}

// Which parts of an object differ between two of its states, by the part bytes.
std::vector<std::string> differingParts(const std::string& was, const std::string& now,
                                        const std::vector<std::string>& names) {
    std::vector<std::string> parts;
    const std::size_t wasParts = was.size() > 9 ? (was.size() - 9) / 2 : 0;
    const std::size_t nowParts = now.size() > 9 ? (now.size() - 9) / 2 : 0;
    if (wasParts != nowParts || nowParts != names.size())
        return {"(its components or fields changed)"};
    for (std::size_t i = 0; i < nowParts; ++i) {
        if (was.compare(9 + 2 * i, 2, now, 9 + 2 * i, 2) != 0) parts.push_back(names[i]);
    }
    if (parts.empty()) parts.push_back("(a part whose one-byte digest is the same)");
    return parts;
}

// What differs between the golden file and the game now; empty when nothing does.
std::vector<std::string> compare(const GoldenRun& golden, const Replayed& now) {
    std::vector<std::string> lines;
    const std::size_t frames = std::min(golden.frameHashes.size(), now.frameHashes.size());
    std::size_t first = frames;
    for (std::size_t i = 0; i < frames; ++i) {
        if (golden.frameHashes[i] != now.frameHashes[i]) {
            first = i;
            break;
        }
    }
    bool pointDiffers = false;
    for (std::size_t k = 0; k < golden.pointHashes.size() && k < now.pointHashes.size(); ++k)
        pointDiffers = pointDiffers || golden.pointHashes[k] != now.pointHashes[k];
    if (golden.loadedHash != now.loadedHash) {
        lines.push_back("the scene as loaded differs: the run starts from another state");
    }
    if (first == frames && !pointDiffers && lines.empty()) return lines;
    if (first < frames) {
        lines.push_back("first differs after frame " + std::to_string(first + 1) + " of " +
                        std::to_string(golden.run.frameCount));
    }
    for (std::size_t k = 0; k < golden.points.size() && k < now.states.size(); ++k) {
        if (golden.points[k] < first + 1 && golden.pointHashes[k] == now.pointHashes[k]) continue;
        lines.push_back("at frame " + std::to_string(golden.points[k]) + " (point " +
                        std::to_string(k + 1) + " of " + std::to_string(test::kGoldenPoints) +
                        "):");
        std::set<std::string> names;
        for (const auto& [name, state] : golden.changes[k]) names.insert(name);
        for (const auto& [name, state] : now.states[k]) names.insert(name);
        int shown = 0;
        int differing = 0;
        for (const std::string& name : names) {
            const auto kept = golden.changes[k].find(name);
            const auto loaded = now.loaded.find(name);
            const std::string was = kept != golden.changes[k].end() ? kept->second
                                    : loaded != now.loaded.end()    ? loaded->second
                                                                    : "absent";
            const auto current = now.states[k].find(name);
            const std::string is = current != now.states[k].end() ? current->second : "gone";
            if (was.substr(0, 8) == is.substr(0, 8)) continue;
            ++differing;
            if (++shown > 12) continue;
            std::string line = "  " + name + ": ";
            if (was == "gone" || was == "absent" || is == "gone") {
                line += was == "absent" ? "made in this run only"
                        : is == "gone"  ? "gone in this run only"
                                        : "gone in the golden run only";
            } else {
                const auto names = now.partNames[k].find(name);
                const std::vector<std::string> parts = differingParts(
                    was, is,
                    names != now.partNames[k].end() ? names->second : std::vector<std::string>());
                for (std::size_t i = 0; i < parts.size(); ++i) line += (i ? ", " : "") + parts[i];
            }
            lines.push_back(line);
        }
        if (differing > 12)
            lines.push_back("  and " + std::to_string(differing - 12) + " more objects");
        break;  // the first point that differs says enough; later ones differ more
    }
    return lines;
}

// The hunter wins the level afresh; its run, looked at along the way.
GoldenRun recordAfresh(int level) {
    test::RunnerFixture run;
    test::Player player(run, {"PhoneLandscape", 844, 390});
    run(R"({"do":"record","start":true})");
    run(R"({"do":"load","scene":)" + std::to_string(level) + "}");
    test::HuntStyle style;
    style.frameSeconds = kPhoneFrames;
    const test::HuntReport report = test::HuntingBot(player, style).hunt(level);
    if (!report.successPanel)
        throw std::runtime_error("the hunter did not win: " + report.summary());
    GoldenRun golden;
    golden.level = level;
    golden.run = runFromJson(run(R"({"do":"record","stop":true})"));
    golden.points = test::goldenPoints(golden.run.frameCount);
    const Replayed r = replay(*run.game, golden.run, golden.points);
    golden.loadedHash = r.loadedHash;
    golden.frameHashes = r.frameHashes;
    golden.pointHashes = r.pointHashes;
    golden.changes = changesSinceLoaded(r);
    return golden;
}

int usage() {
    std::cerr << "usage: riverbite_golden_runs [--rewrite] [LEVEL...]  (levels 1 to 12)\n";
    return 2;
}

}  // namespace
}  // namespace rb

int main(int argc, char** argv) {
    using namespace rb;
    bool rewrite = false;
    std::vector<int> levels;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--rewrite") {
            rewrite = true;
            continue;
        }
        try {
            const int level = std::stoi(arg);
            if (level < 1 || level > 12) return usage();
            levels.push_back(level);
        } catch (const std::exception&) {
            return usage();
        }
    }
    if (levels.empty())
        for (int level = 1; level <= 12; ++level) levels.push_back(level);

    engineLog().setEcho(false, false);
    int differing = 0;
    for (const int level : levels) {
        std::vector<std::string> lines;
        try {
            if (std::filesystem::exists(test::goldenFile(level))) {
                const GoldenRun golden = test::readGolden(level);
                test::RunnerFixture run;
                lines = compare(golden, replay(*run.game, golden.run, golden.points));
            } else {
                lines = {"has no golden run yet"};
            }
        } catch (const std::exception& e) {
            lines = {std::string("cannot be read: ") + e.what()};
        }
        std::cout << "level " << level << ": " << (lines.empty() ? "as golden" : "DIFFERS") << "\n";
        for (const std::string& line : lines) std::cout << "  " << line << "\n";
        differing += lines.empty() ? 0 : 1;
        if (!rewrite) continue;
        try {
            const GoldenRun golden = recordAfresh(level);
            test::writeGolden(golden);
            std::cout << "  written: " << golden.run.frameCount << " frames, won in "
                      << golden.run.result.levelMs << " ms (" << test::goldenFile(level).string()
                      << ")\n";
        } catch (const std::exception& e) {
            std::cout << "  not written: " << e.what() << "\n";
            return 1;
        }
    }
    return !rewrite && differing > 0 ? 1 : 0;
}
