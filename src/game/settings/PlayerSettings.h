// The player's own settings, kept in the settings store beside the progress keys: sound,
// vibration, the hand the stick is for, the camera's shake, the way the stick steers and the
// picture's quality. Each key
// holds a small number whose 0 (and absence) is the game as it plays without any setting, so a
// player who never opens Settings has none of these keys; a value the Settings panel never
// writes reads as 0 too. They are read at each use, never kept, so a change made in the pause
// panel holds from the next frame on.
#pragma once

#include "audio/SoundSystem.h"

namespace rb {

class SettingsStore;

inline constexpr const char* kMusicOffKey = "MusicOff";          // 1: no music
inline constexpr const char* kEffectsOffKey = "EffectsOff";      // 1: no other sound
inline constexpr const char* kVibrationOffKey = "VibrationOff";  // 1: no buzz on a catch
inline constexpr const char* kLeftHandedKey = "LeftHanded";      // 1: stick right, Nitro left
inline constexpr const char* kReduceShakeKey = "ReduceShake";    // 1: the picture keeps still
inline constexpr const char* kSteeringModeKey = "SteeringMode";  // 0: turn, 1: point
inline constexpr const char* kGhostOffKey = "GhostOff";          // 1: no ghost of the best run
inline constexpr const char* kQualityKey = "Quality";            // 0: auto, 1: high, 2: low

enum class SteeringMode { Turn = 0, Point = 1 };

// How sharp the 3D world is drawn (the hosts' resolution budget, pacing/ResolutionBudget.h): as
// sharp as the frame rate allows, always at the screen's full resolution, or always coarser.
enum class Quality { Auto = 0, High = 1, Low = 2 };

// Whether a two-way setting is switched to its other way (its key holds 1).
bool settingIsOn(const SettingsStore& settings, const char* key);

SoundMix soundMix(const SettingsStore& settings);
bool vibrationAllowed(const SettingsStore& settings);
bool leftHanded(const SettingsStore& settings);
bool reduceShake(const SettingsStore& settings);
bool ghostShown(const SettingsStore& settings);
SteeringMode steeringMode(const SettingsStore& settings);
Quality quality(const SettingsStore& settings);

}  // namespace rb
