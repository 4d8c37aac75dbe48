// The game's sounds, made by code at start-up rather than read from files: the river music
// loop, the humans' crying, the crocodile's bite, the interface click and the starving
// crocodile's heartbeat, and the events that sound them. Everything is built in floating point,
// then scaled to a chosen peak and stored as 16-bit samples. The recipes are deterministic (their
// noise comes from a fixed seed), so a clip is the same on every run and every platform.
//
// Looping clips (the music, the crying and the heartbeat) are written around the ring, so they have
// no seam.
#include "content/Sounds.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/Synth.h"

namespace rb::content {
namespace {

using namespace synth;

// A struck wooden bar: a fundamental and its bright fourth partial, dying away.
double marimba(double t, double hz) {
    const double body = std::sin(2.0 * kPi * hz * t) * std::exp(-t * 5.0);
    const double tone = 0.25 * std::sin(2.0 * kPi * hz * 3.93 * t) * std::exp(-t * 14.0);
    const double attack = std::min(1.0, t * 400.0);
    return attack * (body + tone);
}

// The river at dusk: a slow plucked melody over a soft bass, a hand drum, a shaker, running
// water and now and then a bird. Ten seconds, looped. Each part is a layer of its own, so the
// browser can make the music a part a frame (the clips are added up sample by sample).
constexpr double kStep = 0.3125;  // an eighth note at 96 beats a minute
constexpr int kSteps = 32;
constexpr double kMusicSeconds = kStep * kSteps;

std::vector<double> melody() {
    Track track(kMusicSeconds, true);
    // A minor pentatonic; 0 is a rest.
    constexpr std::array<int, kSteps> kMelody = {69, 0, 72, 74, 76, 0,  74, 72,  //
                                                 67, 0, 69, 72, 74, 0,  72, 0,   //
                                                 65, 0, 69, 72, 76, 79, 76, 74,  //
                                                 64, 0, 67, 69, 72, 0,  71, 0};
    for (int step = 0; step < kSteps; ++step) {
        const int note = kMelody[static_cast<std::size_t>(step)];
        if (note == 0) continue;
        const double hz = noteHz(note);
        track.add(step * kStep, 1.4, [hz](double t) { return 0.32 * marimba(t, hz); });
    }
    return track.samples;
}

std::vector<double> bass() {
    Track track(kMusicSeconds, true);
    // One bass note a bar: A, G, F, E.
    constexpr std::array<int, 4> kBass = {45, 43, 41, 40};
    for (int bar = 0; bar < 4; ++bar) {
        const double hz = noteHz(kBass[static_cast<std::size_t>(bar)]);
        track.add(bar * 8 * kStep, 8 * kStep + 0.6, [hz](double t) {
            const double swell = std::min(1.0, t * 8.0) * std::exp(-t * 0.7);
            return 0.30 * swell *
                   (std::sin(2.0 * kPi * hz * t) + 0.2 * std::sin(4.0 * kPi * hz * t));
        });
    }
    return track.samples;
}

std::vector<double> percussion() {
    Track track(kMusicSeconds, true);
    // A hand drum on the beat, its pitch dropping as the skin settles.
    for (int beat = 0; beat < kSteps / 2; ++beat) {
        const double level = beat % 4 == 0 ? 0.45 : 0.28;
        track.add(beat * 2 * kStep, 0.4, [level](double t) {
            const double hz = 70.0 + 90.0 * std::exp(-t * 30.0);
            return level * std::sin(2.0 * kPi * hz * t) * std::exp(-t * 14.0);
        });
    }
    // A shaker on the off-beats: bright noise in short bursts.
    Noise shakerNoise(0x5eed0001u);
    for (int beat = 0; beat < kSteps / 2; ++beat) {
        BandPass bright(6000.0, 1.2);
        track.add((beat * 2 + 1) * kStep, 0.09, [&](double t) {
            return 0.10 * bright.process(shakerNoise.next()) * std::exp(-t * 45.0);
        });
    }
    // Birds: quick rising chirps, two or three at a time.
    constexpr std::array<double, 3> kBirdSeconds = {1.7, 5.9, 8.4};
    for (const double at : kBirdSeconds) {
        for (int chirp = 0; chirp < 3; ++chirp) {
            track.add(at + chirp * 0.14, 0.08, [](double t) {
                const double hz = 2600.0 + 9000.0 * t;
                return 0.06 * std::sin(2.0 * kPi * hz * t) * std::sin(kPi * t / 0.08);
            });
        }
    }
    return track.samples;
}

// Running water: low, slowly swelling noise. It is made a little longer than the loop and its
// end is faded into its start, so the water has no seam either.
std::vector<double> water() {
    const auto size = static_cast<std::size_t>(kMusicSeconds * kRate);
    const auto fade = static_cast<std::size_t>(0.5 * kRate);
    std::vector<double> water(size + fade);
    Noise waterNoise(0x5eed0002u);
    BandPass murmur(420.0, 0.7);
    BandPass ripple(1500.0, 2.0);
    for (std::size_t i = 0; i < water.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double swell = 0.75 + 0.25 * std::sin(2.0 * kPi * t / (kMusicSeconds / 2));
        const double n = waterNoise.next();
        water[i] = swell * (0.09 * murmur.process(n) + 0.025 * ripple.process(n));
    }
    std::vector<double> loop(size);
    for (std::size_t i = 0; i < size; ++i) {
        loop[i] = water[i];
        if (i < fade) {
            const double mix = static_cast<double>(i) / static_cast<double>(fade);
            loop[i] = water[i] * mix + water[size + i] * (1.0 - mix);
        }
    }
    return loop;
}

// A person wailing: three sobs on a falling "waah", a breath caught between them. The voice is
// a buzzing source shaped by the formants of an open vowel.
std::vector<double> crying() {
    Track track(3.6, true);
    struct Sob {
        double start, length, fromHz, peakHz, toHz;
    };
    constexpr std::array<Sob, 3> kSobs = {
        Sob{0.05, 0.95, 430.0, 560.0, 360.0},
        Sob{1.25, 0.70, 470.0, 600.0, 420.0},
        Sob{2.20, 1.10, 450.0, 620.0, 330.0},
    };
    Noise breathNoise(0x5eed0003u);
    for (const Sob& sob : kSobs) {
        BandPass first(850.0, 5.0);
        BandPass second(1250.0, 6.0);
        BandPass third(2700.0, 8.0);
        double phase = 0.0;
        track.add(sob.start, sob.length, [&, sob](double t) {
            const double u = t / sob.length;
            // The pitch rises quickly to the cry and then sinks, with a trembling vibrato.
            const double contour = u < 0.25
                                       ? sob.fromHz + (sob.peakHz - sob.fromHz) * (u / 0.25)
                                       : sob.peakHz + (sob.toHz - sob.peakHz) * ((u - 0.25) / 0.75);
            const double hz = contour * (1.0 + 0.025 * std::sin(2.0 * kPi * 6.5 * t));
            phase += hz / kRate;
            phase -= std::floor(phase);
            const double buzz = 2.0 * phase - 1.0;
            const double envelope = std::min(1.0, t * 25.0) * std::pow(1.0 - u, 0.6);
            const double vowel =
                first.process(buzz) + 0.7 * second.process(buzz) + 0.25 * third.process(buzz);
            return envelope * (vowel + 0.05 * breathNoise.next());
        });
        // The catch of breath after the sob.
        BandPass gasp(1800.0, 1.5);
        track.add(sob.start + sob.length + 0.02, 0.16, [&](double t) {
            return 0.35 * gasp.process(breathNoise.next()) * std::sin(kPi * t / 0.16);
        });
    }
    return track.samples;
}

// Jaws closing: a sharp snap, the crunch of what is caught and a heavy thud.
std::vector<double> bite() {
    Track track(0.45);
    Noise noise(0x5eed0004u);
    BandPass crunch(1400.0, 1.1);
    BandPass snap(4200.0, 2.0);
    track.add(0.0, 0.02,
              [&](double t) { return 0.9 * snap.process(noise.next()) * (1.0 - t / 0.02); });
    track.add(0.01, 0.30, [&](double t) {
        const double grit = 0.5 + 0.5 * std::abs(std::sin(2.0 * kPi * 38.0 * t));
        return 0.8 * grit * crunch.process(noise.next()) * std::exp(-t * 13.0);
    });
    track.add(0.0, 0.35, [](double t) {
        const double hz = 45.0 + 80.0 * std::exp(-t * 25.0);
        return 0.9 * std::sin(2.0 * kPi * hz * t) * std::exp(-t * 11.0);
    });
    return track.samples;
}

// A soft wooden tick for a button.
std::vector<double> click() {
    Track track(0.05);
    track.add(0.0, 0.05, [](double t) {
        return std::sin(2.0 * kPi * 1650.0 * t) * std::exp(-t * 160.0) +
               0.4 * std::sin(2.0 * kPi * 3300.0 * t) * std::exp(-t * 300.0);
    });
    return track.samples;
}

// A heart beating fast, heard when the crocodile is starving: a low "lub" and a softer "dub"
// a moment later, about eighty beats a minute.
std::vector<double> heartbeat() {
    Track track(0.75, true);
    Noise noise(0x5eed0005u);
    BandPass thud(90.0, 0.9);
    const auto beat = [&](double loudness, double hz) {
        return [&, loudness, hz](double t) {
            const double body = std::sin(2.0 * kPi * (hz - 18.0 * t / 0.14) * t);
            const double swell = std::min(1.0, t / 0.012) * std::exp(-t * 28.0);
            return loudness * swell * (0.85 * body + 0.3 * thud.process(noise.next()));
        };
    };
    track.add(0.0, 0.18, beat(1.0, 58.0));
    track.add(0.19, 0.18, beat(0.65, 50.0));
    return track.samples;
}

// A clip of `samples` at their loudest `peak` of full scale.
SoundClip clipOf(const std::vector<double>& samples, double peak) {
    SoundClip clip;
    clip.samples = toPcm(samples, peak);
    return clip;
}

}  // namespace

const SoundBank& gameSounds() {
    static const SoundBank bank = [] {
        SoundBank b;
        // The game's sounds by the names its scenes give them, each at its loudest sample as
        // a share of full scale.
        b.addLayeredClip("music", {melody, bass, percussion, water},
                         [](const std::vector<double>& sum) { return clipOf(sum, 0.55); });
        b.addClip("crying", [] { return clipOf(crying(), 0.60); });
        b.addClip("bite", [] { return clipOf(bite(), 0.90); });
        b.addClip("click", [] { return clipOf(click(), 0.45); });
        b.addClip("heartbeat", [] { return clipOf(heartbeat(), 0.85); });
        b.soundOnClip("Attack", "bite");  // the crocodile's jaws close on its catch
        b.setButtonSound("click");
        b.markAsMusic("music");
        return b;
    }();
    return bank;
}

}  // namespace rb::content
