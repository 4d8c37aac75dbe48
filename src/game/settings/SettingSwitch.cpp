/*
 * Shows and steps one stored setting, refreshing its label on every update.
 */
#include "settings/SettingSwitch.h"

#include "hub/Engine.h"

namespace rb {

int SettingSwitch::valueInForce() const {
    if (key.empty() || choices.empty()) failStep("a setting row needs a key and its choices");
    const int stored = engine().settings().getInt(key, 0);
    return stored >= 0 && stored < static_cast<int>(choices.size()) ? stored : 0;
}

void SettingSwitch::show() {
    shown = valueInForce();
    ValueLabel->text = choices[static_cast<std::size_t>(shown)];
}

void SettingSwitch::Next() {
    // Steps from the value in force: with two choices a stored 7 counts as 0, so the press stores
    // 1.
    const int next = (valueInForce() + 1) % static_cast<int>(choices.size());
    engine().settings().setInt(key, next);
    show();
}

}  // namespace rb
