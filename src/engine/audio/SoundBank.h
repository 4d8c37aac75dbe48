// The sounds a game makes and the events that sound them, handed to the SoundSystem:
//   - clips by the names scenes give them (an AudioSource's `clip`), each made once by a recipe;
//   - which Animation clips sound a one-shot the moment they start;
//   - the one-shot a finger coming down on a button makes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "audio/SoundClip.h"

namespace rb {

class SoundBank {
public:
    using Recipe = std::function<SoundClip()>;

    // A clip by name; a name already there keeps its first recipe.
    SoundBank& addClip(const std::string& name, Recipe make);
    // Every time an Animation starts `animationClip`, `sound` plays once over everything.
    SoundBank& soundOnClip(const std::string& animationClip, const std::string& sound);
    // The sound of a button being pressed; empty for none.
    SoundBank& setButtonSound(const std::string& sound);

    // The clip of that name, newly made, or an empty clip for a name there is no recipe for.
    SoundClip make(const std::string& name) const;
    std::vector<std::string> clipNames() const;
    // The sound an Animation starting `clip` makes, or null.
    const std::string* soundForAnimation(const std::string& clip) const;
    const std::string& buttonSound() const { return buttonSound_; }

private:
    std::vector<std::pair<std::string, Recipe>> recipes_;
    std::vector<std::pair<std::string, std::string>> clipSounds_;
    std::string buttonSound_;
};

}  // namespace rb
