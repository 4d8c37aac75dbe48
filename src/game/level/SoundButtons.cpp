/*
 * Takes both lights from the one mute flag, so they are always opposite, and keeps no state of its
 * own that could fall behind.
 */
#include "level/SoundButtons.h"

#include "audio/AudioSource.h"
#include "hub/Engine.h"
#include "ui/Button.h"

namespace rb {

void SoundButtons::show() {
    GameObject& interfaceCamera = engine().needObject(scene().setting("interfaceCamera"));
    const bool muted = needComponent<AudioSource>(interfaceCamera, "AudioSource").mute;
    needComponent<Button>(*MuteButton, "Button").selected = muted;
    needComponent<Button>(*SoundButton, "Button").selected = !muted;
}

}  // namespace rb
