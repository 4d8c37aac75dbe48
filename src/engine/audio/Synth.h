// The game's sounds, made by code at start-up rather than read from files: the river music
// loop, the humans' crying, the crocodile's bite, the interface click and the starving
// crocodile's heartbeat. Each is 16-bit mono PCM. The table of clips in Synth.cpp is the one
// place a sound's name is tied to its recipe.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

constexpr int kSynthSampleRate = 22050;

struct SoundClip {
    std::string name;
    int sampleRate = kSynthSampleRate;
    std::vector<std::int16_t> samples;

    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

// The clip of that name, or an empty clip for a name the game has no recipe for.
SoundClip synthesizeClip(std::string_view name);

// The names there are recipes for ("music", "crying", "bite", "click", "heartbeat").
std::vector<std::string> synthesizedClipNames();

}  // namespace rb
