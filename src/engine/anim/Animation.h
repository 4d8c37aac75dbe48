// Plays named clips on an object. play() starts the named clip at once, with no cross-fade,
// and stops the others; a clip that is already playing goes on and is not restarted.
#pragma once

#include <string>

#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class Animation : public Component {
public:
    std::string clip;           // the clip playing now ("" for none)
    float clipTimeSeconds = 0;  // how long it has played, in game time
    int plays = 0;              // how many times a clip was started, for tools and tests

    void play(const std::string& name);
    void play(const ClipRef& clipRef) { play(clipRef.name); }
    bool isPlaying(const std::string& name) const { return clip == name; }

    void update() override;

    static void describe(Describe<Animation>& d) {
        d.field("clip", &Animation::clip)
            .field("clipTimeSeconds", &Animation::clipTimeSeconds)
            .field("plays", &Animation::plays);
    }
};

}  // namespace rb
