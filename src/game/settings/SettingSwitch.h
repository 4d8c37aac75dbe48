// One row of the Settings panel: a button that steps a setting key to its next value, wrapping
// round, and a label that says which value is in force. The row is data: its key and the
// captions of its values, 0 first, come from the scene, so a new setting is a new row in the
// scene and nothing here. A stored value the row has no caption for reads as 0, the default, as
// every reader of the key takes it.
//
//   {"type": "SettingSwitch", "key": "MusicOff", "choices": ["On", "Off"],
//    "ValueLabel": "MusicRowValue"}
#pragma once

#include <string>
#include <vector>

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"
#include "ui/Label.h"

namespace rb {

class SettingSwitch : public Component {
public:
    std::string key;
    std::vector<std::string> choices;
    ComponentRef<Label> ValueLabel;

    // The value in force, as the row shows it, for the runner.
    int shown = 0;

    void start() override { show(); }
    void update() override { show(); }

    // Bound to the row's button.
    void Next();

    static void describe(Describe<SettingSwitch>& d) {
        d.field("key", &SettingSwitch::key)
            .field("choices", &SettingSwitch::choices)
            .field("ValueLabel", &SettingSwitch::ValueLabel)
            .field("shown", &SettingSwitch::shown);
        d.handler("Next", &SettingSwitch::Next);
    }

private:
    int valueInForce() const;
    void show();
};

}  // namespace rb
