/*
 * Stores clip recipes by name and makes clips from them on request. Both kinds of clip run through
 * Making::step(), which make() repeats until it is done and which a caller can instead spread over
 * time. The sound events and the music list are plain name lookups beside the recipes.
 */
#include "audio/SoundBank.h"

#include <algorithm>

namespace rb {

SoundBank& SoundBank::add(const std::string& name, Entry entry) {
    for (const auto& known : recipes_) {
        if (known.first == name) return *this;
    }
    recipes_.emplace_back(name, std::move(entry));
    return *this;
}

SoundBank& SoundBank::addClip(const std::string& name, Recipe make) {
    Entry entry;
    entry.whole = std::move(make);
    return add(name, std::move(entry));
}

SoundBank& SoundBank::addLayeredClip(const std::string& name, std::vector<Layer> layers,
                                     Mixdown mixdown) {
    Entry entry;
    entry.layers = std::move(layers);
    entry.mixdown = std::move(mixdown);
    return add(name, std::move(entry));
}

SoundBank::Making::Making(const Entry* entry, const std::string& name)
    : entry_(entry), name_(name) {
    clip_.name = name;
}

// An entry without a whole recipe is a layered one. An unknown name has no entry, so it is not
// layered and finishes in one step with an empty clip that still bears the name.
bool SoundBank::Making::layered() const { return entry_ != nullptr && !entry_->whole; }

bool SoundBank::Making::step() {
    if (done_) return true;
    if (!layered()) {
        if (entry_ != nullptr) {
            clip_ = entry_->whole();
            clip_.name = name_;
        }
        done_ = true;
        return true;
    }
    if (layersMade_ < entry_->layers.size()) {
        const std::vector<double> layer = entry_->layers[layersMade_++]();
        // The sum grows to the longest layer so far: layers of 3 and 5 samples give 5, the last
        // two from the second layer alone.
        if (layer.size() > sum_.size()) sum_.resize(layer.size(), 0.0);
        for (std::size_t i = 0; i < layer.size(); ++i) sum_[i] += layer[i];
    }
    // The mixdown runs in the same step as the last layer. With no layers at all, the first step
    // mixes down an empty sum.
    if (layersMade_ == entry_->layers.size()) {
        clip_ = entry_->mixdown(sum_);
        clip_.name = name_;
        sum_.clear();
        done_ = true;
    }
    return done_;
}

// The result points into recipes_, and adding a clip can move the entries, so add no clips while a
// making is under way.
SoundBank::Making SoundBank::startMaking(const std::string& name) const {
    for (const auto& [clipName, entry] : recipes_) {
        if (clipName == name) return Making(&entry, name);
    }
    return Making(nullptr, name);
}

SoundBank& SoundBank::soundOnClip(const std::string& animationClip, const std::string& sound) {
    clipSounds_.emplace_back(animationClip, sound);
    return *this;
}

SoundBank& SoundBank::setButtonSound(const std::string& sound) {
    buttonSound_ = sound;
    return *this;
}

SoundClip SoundBank::make(const std::string& name) const {
    Making making = startMaking(name);
    while (!making.step()) {
    }
    return making.take();
}

bool SoundBank::isLayered(const std::string& name) const { return startMaking(name).layered(); }

std::vector<std::string> SoundBank::clipNames() const {
    std::vector<std::string> names;
    for (const auto& entry : recipes_) names.push_back(entry.first);
    return names;
}

// The first match in the order of registration wins, so a second sound for the same animation clip
// is not reached.
const std::string* SoundBank::soundForAnimation(const std::string& clip) const {
    for (const auto& [animationClip, sound] : clipSounds_) {
        if (animationClip == clip) return &sound;
    }
    return nullptr;
}

SoundBank& SoundBank::markAsMusic(const std::string& clip) {
    if (!isMusic(clip)) music_.push_back(clip);
    return *this;
}

bool SoundBank::isMusic(const std::string& clip) const {
    return std::find(music_.begin(), music_.end(), clip) != music_.end();
}

}  // namespace rb
