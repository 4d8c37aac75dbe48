// The twelve levels: each scene's catch target and hint, and the sixty progress keys, one per
// mode and scene. Key n = 12 x mode + scene holds n once that level has been won in that mode.
#pragma once

#include <optional>
#include <string>

namespace rb {

struct LevelRow {
    int catchTarget;
    const char* hint;
};

inline constexpr int kFirstLevel = 1;
inline constexpr int kLastLevel = 12;
inline constexpr int kModeCount = 5;  // 0 brown, 1 blue, 2 black, 3 green, 4 red

// The catalogue row of a level scene, or nothing for any other scene index.
std::optional<LevelRow> levelRow(int sceneIndex);

// The progress slot of a level in a mode: 12 x mode + scene, 1 to 60.
int progressSlot(int mode, int sceneIndex);
// The settings key of slot n (1 to 60): "PP" and the number in words, "PPNinteen" for 19.
const std::string& progressKey(int slot);
// Whether `key` is one of those: a stored win only ever grows.
bool isProgressKey(const std::string& key);

}  // namespace rb
