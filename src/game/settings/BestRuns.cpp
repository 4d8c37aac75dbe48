/*
 * Reads, betters and formats the best win of each progress slot, held in the settings store as two
 * integers under two keys. recordWin first reads the old record through bestRun, then writes just
 * the halves that improved. The conversions from seconds and raw health produce the units the
 * records use, and bestRunText turns a record back into stars and a time.
 */
#include "settings/BestRuns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "base/StepFailure.h"
#include "services/SettingsStore.h"

namespace rb {
namespace {

constexpr int kSlots = kProgressSlots;

std::array<std::string, kSlots> keysNamed(const char* prefix) {
    std::array<std::string, kSlots> keys;
    // Slot 1 lands at index 0, so "BestTimeMs1" is the first key.
    for (int slot = 1; slot <= kSlots; ++slot) keys[slot - 1] = prefix + std::to_string(slot);
    return keys;
}

const std::string& slotKey(const std::array<std::string, kSlots>& keys, int slot) {
    if (slot < 1 || slot > kSlots) failStep("no progress slot " + std::to_string(slot));
    return keys[static_cast<std::size_t>(slot - 1)];
}

const std::array<std::string, kSlots>& timeKeys() {
    // Built on the first call and kept for the rest of the run, so references to the keys stay
    // valid.
    static const auto keys = keysNamed("BestTimeMs");
    return keys;
}

const std::array<std::string, kSlots>& healthKeys() {
    static const auto keys = keysNamed("BestHealth");
    return keys;
}

bool among(const std::array<std::string, kSlots>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

int starsForHealth(int healthPercent) {
    if (healthPercent <= 0) return 0;
    if (healthPercent >= kThreeStarsPercent) return 3;
    return healthPercent >= kTwoStarsPercent ? 2 : 1;
}

const std::string& bestTimeKey(int slot) { return slotKey(timeKeys(), slot); }
const std::string& bestHealthKey(int slot) { return slotKey(healthKeys(), slot); }
bool isBestTimeKey(const std::string& key) { return among(timeKeys(), key); }
bool isBestHealthKey(const std::string& key) { return among(healthKeys(), key); }

BestRun bestRun(const SettingsStore& settings, int slot) {
    const int timeMs = settings.getInt(bestTimeKey(slot), 0);
    const int health = settings.getInt(bestHealthKey(slot), 0);
    // A record is whole or not at all: a hand-edited file with one half reads as no record.
    if (timeMs <= 0 || health <= 0) return BestRun{};
    // A stored health above 100 is capped on reading; the store itself is left as it is.
    return BestRun{timeMs, std::min(health, 100)};
}

WinRecord recordWin(SettingsStore& settings, int slot, int timeMs, int healthPercent) {
    const BestRun best = bestRun(settings, slot);
    // Zero marks a level never won, so both values are raised to at least 1 before they are
    // compared or stored.
    timeMs = std::max(timeMs, 1);
    healthPercent = std::clamp(healthPercent, 1, 100);
    WinRecord record;
    // The halves are judged apart: against 42000 ms and 60%, a win of 45000 ms and 80% keeps the
    // time and stores the health. An equal result betters nothing.
    record.fasterTime = !best.won() || timeMs < best.timeMs;
    record.moreHealth = !best.won() || healthPercent > best.healthPercent;
    if (record.fasterTime) settings.setInt(bestTimeKey(slot), timeMs);
    if (record.moreHealth) settings.setInt(bestHealthKey(slot), healthPercent);
    return record;
}

std::string minutesAndSeconds(float seconds) {
    // Rounded before the split, so 59.6 seconds becomes 60 and shows as "1:00", not "0:60".
    const int whole = static_cast<int>(std::lround(std::max(seconds, 0.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

int winTimeMs(float seconds) {
    return std::max(static_cast<int>(std::lround(std::max(seconds, 0.0f) * 1000.0f)), 1);
}

int healthPercent(float health) {
    // Rounding can lift a run over a star limit: health 6.96 gives 70, which earns three stars.
    return static_cast<int>(std::lround(std::clamp(health / 10.0f, 0.0f, 1.0f) * 100));
}

std::string bestRunText(const BestRun& best) {
    if (!best.won()) return "";
    const int stars = starsForHealth(best.healthPercent);
    std::string text;
    for (int i = 0; i < 3; ++i) text += i < stars ? "\u2605" : "\u2606";
    return text + " " + minutesAndSeconds(static_cast<float>(best.timeMs) / 1000.0f);
}

}  // namespace rb
