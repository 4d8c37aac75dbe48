// A run as JSON (the runner's record and replay commands, the golden runs under tests/) and as
// a file (the best runs the game keeps): the file is the line "riverbite run", a line of JSON
// with everything but the packed frames and track, and then those bytes, so `head -2` shows what
// a file holds. Both forms keep a digest of the packed bytes ("check"), so a byte changed on
// the disk is caught even where it would still unpack. Reading checks everything: a file that is
// damaged, of another format or not a run at all is refused with one RunError saying which, and
// nothing is half read.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "replay/Run.h"

namespace rb {

class Engine;

class RunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::json runToJson(const Run& run);
// Throws RunError.
Run runFromJson(const nlohmann::json& json);

std::vector<std::uint8_t> runFileBytes(const Run& run);
// Throws RunError.
Run runFromFileBytes(const std::vector<std::uint8_t>& bytes);
// A run file or a run's JSON, whichever the file holds. Throws RunError, naming the file.
Run readRun(const std::string& path);

// Why this game cannot play the run back, or "" when it can: another version of the game
// recorded it, its scene is not one of this game's, or its frames do not unpack to as many
// frames as it says.
std::string whyNotPlayable(const Run& run, const Engine& engine);

// The largest run file read: a ten-minute run takes some 200 KB.
inline constexpr std::size_t kMaxRunFileBytes = 16u << 20;

}  // namespace rb
