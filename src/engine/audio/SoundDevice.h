// Where the game's sound goes: a machine's audio output, or a recording double in tests. A
// voice plays one clip, looping or once, at a gain the game changes every frame. The sound
// system (SoundSystem.h) drives it; the device knows nothing of scenes.
#pragma once

#include <string>

#include "audio/SoundClip.h"

namespace rb {

using VoiceId = int;

class SoundDevice {
public:
    virtual ~SoundDevice() = default;

    // Opens the output. False when the machine has none, with the reason in `why`.
    virtual bool open(std::string& why) = 0;
    // Starts a voice playing `clip` from its beginning. The device may keep the clip's samples
    // for later voices of the same name.
    virtual VoiceId play(const SoundClip& clip, bool loop, float gain) = 0;
    virtual void setGain(VoiceId voice, float gain) = 0;
    virtual void stop(VoiceId voice) = 0;
    // Whether a voice is still sounding (a one-shot ends by itself).
    virtual bool isPlaying(VoiceId voice) const = 0;
};

}  // namespace rb
