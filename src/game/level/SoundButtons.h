// Shows which of the level's two sound buttons is in force: Sound lit while the level's sound
// plays, Mute lit while it is muted, whichever way it got so (a tap, a pause, the end of the
// level). It reads the audio source on the interface camera object, the one the sound buttons
// mute and unmute, on every frame.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class SoundButtons : public Component {
public:
    ObjectRef MuteButton;
    ObjectRef SoundButton;

    void start() override { show(); }
    void update() override { show(); }

    static void describe(Describe<SoundButtons>& d) {
        d.field("MuteButton", &SoundButtons::MuteButton)
            .field("SoundButton", &SoundButtons::SoundButton);
    }

private:
    void show();
};

}  // namespace rb
