// A line the player must read whatever screen is up: the engine draws it over every scene's
// interface, on top of everything, for a few seconds of real time (pauses do not freeze it).
// A host raises it for what only the host can see, such as the browser refusing to keep the
// player's progress; the game's own screens stay as they are.
//
// A notice is said once: raising the same text again while it shows, or after it has gone,
// does nothing, so a store that fails on every write does not flash it on every frame.
//
// The game also says a short word with it in answer to what the player just did (a link that
// opens nothing, a locked level tapped): that shows for a few seconds each time it is said.
#pragma once

#include <set>
#include <string>

#include "ui/Label.h"
#include "ui/Sprite.h"

namespace rb {

class Notice {
public:
    static constexpr float kShowSeconds = 8.0f;

    Notice();

    static constexpr float kBriefSeconds = 3.0f;

    void raise(const std::string& text);
    // Shows `text` for kBriefSeconds, in place of whatever shows, however often it is said.
    void say(const std::string& text);
    // Called by the engine once a frame with the real time since the previous one.
    void advance(float unscaledSeconds);

    // What shows now; empty when nothing does.
    const std::string& shown() const;

    // For the interface's draw list: the text and its dark band, laid out per screen there.
    const Label& label() const { return label_; }
    const Sprite& band() const { return band_; }

private:
    Label label_;
    Sprite band_;
    float secondsLeft_ = 0.0f;
    std::set<std::string> said_;
};

}  // namespace rb
