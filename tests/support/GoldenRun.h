// The golden runs: for each level a winning run recorded from the hunter (tests/e2e/HuntingBot.h)
// and kept in tests/golden/levelNN.json, with the state hash after five of its frames. The test
// (tests/replay/GoldenRunsTest.cpp) plays each back, natively and under node from the browser
// build, and compares; a change to the game's rules that moves anything makes it fail.
//
// Beside the run and its five hashes a file keeps what tells a failure apart: the hash of the
// scene as loaded, a short hash after every frame (the first frame that differs), and at each of
// the five points the objects whose state is no longer as loaded, each with a digest of the
// whole object and one byte of digest for every part of it (replay/StateHash.h: stateParts), so
// the tool tools/golden/GoldenRuns.cpp can say which object, which field, and from which frame.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "replay/RunFile.h"

namespace rb::test {

inline constexpr int kGoldenPoints = 5;

struct GoldenRun {
    int level = 0;
    Run run;
    std::vector<std::uint32_t> points;     // frames after which the hash is kept
    std::vector<std::string> pointHashes;  // sixteen hex digits each
    std::string loadedHash;
    std::vector<std::uint16_t> frameHashes;  // the low 16 bits of the hash after every frame
    // At each point: reference name -> "objectdigest:partdigests" (8 hex, then 2 hex a part),
    // or "gone" for an object of the scene as loaded that is no more.
    std::vector<std::map<std::string, std::string>> changes;
};

inline std::filesystem::path goldenFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "golden";
}

inline std::filesystem::path goldenFile(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.json", level);
    return goldenFolder() / name;
}

// The five points of a run of `frames` frames: a fifth of the way, two fifths, ... the end.
inline std::vector<std::uint32_t> goldenPoints(std::uint32_t frames) {
    std::vector<std::uint32_t> points;
    for (int k = 1; k <= kGoldenPoints; ++k)
        points.push_back(std::max<std::uint32_t>(1, frames * k / kGoldenPoints));
    return points;
}

inline std::string packFrameHashes(const std::vector<std::uint16_t>& hashes) {
    std::string hex;
    hex.reserve(hashes.size() * 4);
    char word[5];
    for (const std::uint16_t h : hashes) {
        std::snprintf(word, sizeof word, "%04x", static_cast<unsigned>(h));
        hex += word;
    }
    return hex;
}

inline std::vector<std::uint16_t> unpackFrameHashes(const std::string& hex) {
    if (hex.size() % 4 != 0) throw std::runtime_error("frame hashes are not whole");
    std::vector<std::uint16_t> hashes;
    for (std::size_t i = 0; i < hex.size(); i += 4)
        hashes.push_back(static_cast<std::uint16_t>(std::stoul(hex.substr(i, 4), nullptr, 16)));
    return hashes;
}

inline nlohmann::json goldenJson(const GoldenRun& golden) {
    nlohmann::json points = nlohmann::json::array();
    for (std::size_t i = 0; i < golden.points.size(); ++i) {
        points.push_back({{"frame", golden.points[i]},
                          {"hash", golden.pointHashes[i]},
                          {"changed", golden.changes[i]}});
    }
    return {{"about", "A winning run of level " + std::to_string(golden.level) +
                          " by the hunter, and the game's state along it. Written by "
                          "riverbite_golden_runs --rewrite (tools/golden); never by hand."},
            {"level", golden.level},
            {"loaded", golden.loadedHash},
            {"points", points},
            {"frameHashes", packFrameHashes(golden.frameHashes)},
            {"run", runToJson(golden.run)}};
}

// Throws std::runtime_error (or RunError) naming what is wrong.
inline GoldenRun readGolden(int level) {
    std::ifstream in(goldenFile(level));
    if (!in) throw std::runtime_error(goldenFile(level).string() + " cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str());
    GoldenRun golden;
    golden.level = json.at("level").get<int>();
    golden.loadedHash = json.at("loaded").get<std::string>();
    for (const auto& point : json.at("points")) {
        golden.points.push_back(point.at("frame").get<std::uint32_t>());
        golden.pointHashes.push_back(point.at("hash").get<std::string>());
        golden.changes.push_back(point.at("changed").get<std::map<std::string, std::string>>());
    }
    golden.frameHashes = unpackFrameHashes(json.at("frameHashes").get<std::string>());
    golden.run = runFromJson(json.at("run"));
    return golden;
}

inline void writeGolden(const GoldenRun& golden) {
    std::ofstream out(goldenFile(golden.level));
    out << goldenJson(golden).dump(1) << "\n";
    if (!out) throw std::runtime_error(goldenFile(golden.level).string() + " cannot be written");
}

}  // namespace rb::test
