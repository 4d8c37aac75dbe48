// The sounds a game makes and the events that sound them, handed to the SoundSystem:
//   - clips by the names scenes give them (an AudioSource's `clip`), each made once by a recipe,
//     or by several layers added together, which a host can make one at a time;
//   - which Animation clips sound a one-shot the moment they start;
//   - the one-shot a finger coming down on a button makes;
//   - which clips are music: the player can turn music and the other sounds (the effects) off
//     apart (SoundSystem::setMix).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "audio/SoundClip.h"

namespace rb {

class SoundBank {
    struct Entry;

public:
    using Recipe = std::function<SoundClip()>;
    using Layer = std::function<std::vector<double>()>;
    using Mixdown = std::function<SoundClip(const std::vector<double>&)>;

    // A clip by name; a name already there keeps its first recipe.
    SoundBank& addClip(const std::string& name, Recipe make);
    // A long clip made in layers, each synthesised on its own; their samples are added up (the
    // sum is as long as the longest layer) and `mixdown` turns the sum into the clip.
    SoundBank& addLayeredClip(const std::string& name, std::vector<Layer> layers, Mixdown mixdown);

    // Making one clip a step at a time: a clip of one recipe (or of an unknown name, which
    // makes an empty clip) in one step, a layered clip in one step a layer. The bank must
    // outlive it.
    class Making {
    public:
        // Does the next step; true once the clip is made.
        bool step();
        bool done() const { return done_; }
        bool layered() const;
        const std::string& name() const { return name_; }
        // The clip, once made (moved out).
        SoundClip take() { return std::move(clip_); }

    private:
        friend class SoundBank;
        Making(const Entry* entry, const std::string& name);

        const Entry* entry_ = nullptr;
        std::string name_;
        std::size_t layersMade_ = 0;
        std::vector<double> sum_;
        SoundClip clip_;
        bool done_ = false;
    };
    Making startMaking(const std::string& name) const;
    // Every time an Animation starts `animationClip`, `sound` plays once over everything.
    SoundBank& soundOnClip(const std::string& animationClip, const std::string& sound);
    // The sound of a button being pressed; empty for none.
    SoundBank& setButtonSound(const std::string& sound);
    // `clip` is music; every other sound is an effect.
    SoundBank& markAsMusic(const std::string& clip);

    // The clip of that name, newly made (all its steps), or an empty clip for a name there is
    // no recipe for.
    SoundClip make(const std::string& name) const;
    std::vector<std::string> clipNames() const;
    bool isLayered(const std::string& name) const;
    // The sound an Animation starting `clip` makes, or null.
    const std::string* soundForAnimation(const std::string& clip) const;
    const std::string& buttonSound() const { return buttonSound_; }
    bool isMusic(const std::string& clip) const;

private:
    struct Entry {
        Recipe whole;               // a clip made in one go
        std::vector<Layer> layers;  // or in layers, added up
        Mixdown mixdown;
    };
    SoundBank& add(const std::string& name, Entry entry);

    std::vector<std::pair<std::string, Entry>> recipes_;
    std::vector<std::pair<std::string, std::string>> clipSounds_;
    std::string buttonSound_;
    std::vector<std::string> music_;
};

}  // namespace rb
