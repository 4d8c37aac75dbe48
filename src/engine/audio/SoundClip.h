// A sound held in memory: 16-bit mono PCM, ready for a sound device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rb {

constexpr int kSynthSampleRate = 22050;

struct SoundClip {
    std::string name;
    int sampleRate = kSynthSampleRate;
    std::vector<std::int16_t> samples;

    double seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
};

}  // namespace rb
