// The player's best wins, kept per mode and level beside the progress keys: the fastest win and
// the most health left at a win, each on its own, each only ever bettered. The win panel says
// when a run sets either; the level grid shows the time and 1 to 3 stars by the health.
//
// Keys, per progress slot s = 12 x mode + scene (1 to 60): "BestTimeMs" + s, the fastest win in
// milliseconds of game time from the level's first frame; "BestHealth" + s, the most health
// left at a win, in percent of a full bar (1 to 100). Absent until the first win.
#pragma once

#include <string>

namespace rb {

class SettingsStore;

// The progress slots the records are kept under: 12 x mode + scene, 1 to 60, as the progress
// keys (level/LevelCatalogue.h).
inline constexpr int kProgressSlots = 60;

struct BestRun {
    int timeMs = 0;         // 0: never won
    int healthPercent = 0;  // 0: never won
    bool won() const { return timeMs > 0; }
};

// What a win did to the records.
struct WinRecord {
    bool fasterTime = false;  // a first win sets both
    bool moreHealth = false;
    bool newBest() const { return fasterTime || moreHealth; }
};

// Stars by health left at the best win: 3 from kThreeStarsPercent, 2 from kTwoStarsPercent,
// 1 for any win, 0 for none.
inline constexpr int kThreeStarsPercent = 70;
inline constexpr int kTwoStarsPercent = 40;
int starsForHealth(int healthPercent);

const std::string& bestTimeKey(int slot);
const std::string& bestHealthKey(int slot);
bool isBestTimeKey(const std::string& key);
bool isBestHealthKey(const std::string& key);

BestRun bestRun(const SettingsStore& settings, int slot);

// Keeps a win of `slot` in the records, each one only where it is better; what it bettered.
WinRecord recordWin(SettingsStore& settings, int slot, int timeMs, int healthPercent);

// "★★☆ 0:42": the stars and the time as m:ss; empty for a level never won.
std::string bestRunText(const BestRun& best);

// A win's time as the records keep it: whole milliseconds, at least 1.
int winTimeMs(float seconds);

// Whole seconds as "m:ss".
std::string minutesAndSeconds(float seconds);
// Health 0 to 10 as the whole percent of a full bar.
int healthPercent(float health);

}  // namespace rb
