// A run as a value: the scene it played, the state it started from, and every frame's time step
// and player input. Given those the game reaches the same state bit for bit on every build, so
// a run can be played back (Watch replay, `riverbite replay FILE`), raced (the ghost of a best
// run) and checked (the golden runs under tests/). The frames and the crocodile's way are kept
// packed (RunFrames.h, RunTrack.h); a run travels as JSON through the runner and sits on disk as
// a short text head followed by those packed bytes (RunFile.h).
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "riverbite/GameFlags.h"
#include "ui/Input.h"

namespace rb {

// What a run starts from: the moment its scene was installed.
struct RunStart {
    int scene = 0;
    std::uint32_t seed = 0;  // the scene's random source starts from it
    double time = 0.0;       // game time then (it counts from the start of the program)
    float timeScale = 1.0f;
    std::vector<GameFlagValue> flags;  // in the order of gameFlags()
    std::map<std::string, int> store;  // the settings store
    // The player's side: the screen, and what was held down.
    int screenWidth = 1280;
    int screenHeight = 720;
    float density = 1.0f;
    SafeInsets insets;
    std::set<std::string> heldKeys;
    Vec2 padStick{0.0f};
};

// The state hash (replay/StateHash.h) after a frame: a playback that meets another has gone
// astray.
struct RunCheckpoint {
    std::uint32_t frame = 0;  // frames played, counting from 1
    std::uint64_t hash = 0;
};

// How the level ended, as far as the run went.
struct RunResult {
    bool won = false;
    int levelMs = -1;     // game time from the level's first frame to the win
    int healthLeft = -1;  // percent of a full bar at the win
};

struct Run {
    static constexpr int kFormat = 1;

    std::string game;  // the version of the game that recorded it
    RunStart start;
    std::uint32_t frameCount = 0;
    std::vector<std::uint8_t> frames;  // packed, RunFrames.h
    std::vector<std::string> keys;     // the key names the frames refer to by number
    std::vector<RunCheckpoint> checkpoints;
    std::vector<std::uint8_t> track;  // the crocodile's way, RunTrack.h
    RunResult result;

    int mode() const;            // the crocodile's skin the run was played with
    double realSeconds() const;  // the recorded time steps added up
};

// The game version that runs are stamped with and checked against.
const char* gameVersion();

}  // namespace rb
