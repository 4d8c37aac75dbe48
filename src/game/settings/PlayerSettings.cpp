/*
 * Turns the stored integers into the booleans and enums the game works with. The two-way settings
 * all go through settingIsOn, and the readers of the "Off" keys negate its result, so an absent
 * key leaves the feature on.
 */
#include "settings/PlayerSettings.h"

#include "services/SettingsStore.h"

namespace rb {

bool settingIsOn(const SettingsStore& settings, const char* key) {
    // Exactly 1 counts as on; a stored 2 or -1 reads as off.
    return settings.getInt(key, 0) == 1;
}

SoundMix soundMix(const SettingsStore& settings) {
    return SoundMix{.music = !settingIsOn(settings, kMusicOffKey),
                    .effects = !settingIsOn(settings, kEffectsOffKey)};
}

bool vibrationAllowed(const SettingsStore& settings) {
    return !settingIsOn(settings, kVibrationOffKey);
}

bool leftHanded(const SettingsStore& settings) { return settingIsOn(settings, kLeftHandedKey); }

bool reduceShake(const SettingsStore& settings) { return settingIsOn(settings, kReduceShakeKey); }

bool ghostShown(const SettingsStore& settings) { return !settingIsOn(settings, kGhostOffKey); }

SteeringMode steeringMode(const SettingsStore& settings) {
    return settingIsOn(settings, kSteeringModeKey) ? SteeringMode::Point : SteeringMode::Turn;
}

Quality quality(const SettingsStore& settings) {
    // Compared value by value rather than cast, so a stored 3 becomes Auto instead of an enum
    // value without a name.
    const int value = settings.getInt(kQualityKey, 0);
    if (value == static_cast<int>(Quality::High)) return Quality::High;
    if (value == static_cast<int>(Quality::Low)) return Quality::Low;
    return Quality::Auto;
}

}  // namespace rb
