#include "audio/SoundBank.h"

namespace rb {

SoundBank& SoundBank::addClip(const std::string& name, Recipe make) {
    for (const auto& entry : recipes_) {
        if (entry.first == name) return *this;
    }
    recipes_.emplace_back(name, std::move(make));
    return *this;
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
    for (const auto& [clipName, recipe] : recipes_) {
        if (clipName != name) continue;
        SoundClip clip = recipe();
        clip.name = name;
        return clip;
    }
    SoundClip none;
    none.name = name;
    return none;
}

std::vector<std::string> SoundBank::clipNames() const {
    std::vector<std::string> names;
    for (const auto& entry : recipes_) names.push_back(entry.first);
    return names;
}

const std::string* SoundBank::soundForAnimation(const std::string& clip) const {
    for (const auto& [animationClip, sound] : clipSounds_) {
        if (animationClip == clip) return &sound;
    }
    return nullptr;
}

}  // namespace rb
