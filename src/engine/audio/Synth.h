// The pieces sounds are made from in code rather than read from files: a fixed-seed noise
// source, a band-pass filter, a track that events are mixed into, and the step to 16-bit PCM.
// Everything runs in floating point at kSynthSampleRate. Being deterministic, a recipe built
// from these makes the same clip on every run and every platform.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "audio/SoundClip.h"

namespace rb::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRate = kSynthSampleRate;

// A small fixed-seed noise source, so every build makes the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    // Uniform in [-1, 1].
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// A resonant band-pass filter (constant peak gain), used to shape noise and voices.
class BandPass {
public:
    BandPass(double centreHz, double q) { tune(centreHz, q); }
    void tune(double centreHz, double q);
    double process(double x) {
        const double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A buffer of float samples that events are mixed into. A looping track is written "around
// the ring": a note whose tail runs past the end continues at the start, so the loop has no
// seam.
struct Track {
    std::vector<double> samples;
    bool ring = false;  // tails wrap to the start (looping clips)

    explicit Track(double seconds, bool looping = false)
        : samples(static_cast<std::size_t>(seconds * kRate)), ring(looping) {}

    // Mixes `lengthSeconds` of `voice(t)` (t in seconds from the event) in at `startSeconds`.
    void add(double startSeconds, double lengthSeconds, const std::function<double(double)>& voice);
};

// Scales `samples` so the loudest is `peak` of full scale and stores them as 16-bit PCM.
std::vector<std::int16_t> toPcm(const std::vector<double>& samples, double peak);

// The frequency of a MIDI note number (69 is the A at 440 Hz).
double noteHz(int midi);

}  // namespace rb::synth
