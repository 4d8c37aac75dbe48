// A sound source on an object. Muting silences it without stopping it, so unmuting lets it be
// heard again where it would be.
#pragma once

#include <string>

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class AudioSource : public Component {
public:
    std::string clip;  // the sound it plays, by name
    bool mute = false;
    bool loop = true;
    float volume = 1.0f;

    static void describe(Describe<AudioSource>& d) {
        d.field("clip", &AudioSource::clip)
            .field("mute", &AudioSource::mute)
            .field("loop", &AudioSource::loop)
            .field("volume", &AudioSource::volume);
    }
};

}  // namespace rb
