// The sounds the game makes for itself: every clip the scenes name exists, is heard, never
// clips, and the loops have no seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/Sounds.h"

namespace rb {
namespace {

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0.0;
    for (const std::int16_t s : samples) sum += static_cast<double>(s) * s;
    return std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
}

int peak(const std::vector<std::int16_t>& samples) {
    int loudest = 0;
    for (const std::int16_t s : samples) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    return loudest;
}

// The largest jump between neighbouring samples among the first and last `count` samples.
int largestStepNearEnds(const std::vector<std::int16_t>& samples, std::size_t count) {
    int largest = 0;
    for (std::size_t i = 1; i < count; ++i) {
        largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
        const std::size_t j = samples.size() - i;
        largest = std::max(largest, std::abs(samples[j] - samples[j - 1]));
    }
    return largest;
}

struct ClipCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    double minRms;  // share of full scale
    bool loops;
};

constexpr ClipCase kClips[] = {
    {"music", 8.0, 16.0, 0.05, true},
    {"crying", 2.0, 6.0, 0.04, true},
    {"bite", 0.2, 0.8, 0.05, false},
    {"click", 0.01, 0.2, 0.02, false},
};

TEST(GameSounds, EveryClipIsHeardWithoutClipping) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        const SoundClip clip = content::gameSounds().make(c.name);
        EXPECT_EQ(clip.name, c.name);
        EXPECT_EQ(clip.sampleRate, kSynthSampleRate);
        EXPECT_GE(clip.seconds(), c.minSeconds);
        EXPECT_LE(clip.seconds(), c.maxSeconds);
        EXPECT_GT(rms(clip.samples), c.minRms);
        EXPECT_LT(peak(clip.samples), 32000) << "the loudest sample stays below full scale";
    }
}

TEST(GameSounds, LoopsJoinWithoutAClick) {
    for (const ClipCase& c : kClips) {
        if (!c.loops) continue;
        SCOPED_TRACE(c.name);
        const SoundClip clip = content::gameSounds().make(c.name);
        // From the last sample back to the first is no bigger a step than the sound takes
        // around it anyway.
        const int seam = std::abs(clip.samples.front() - clip.samples.back());
        EXPECT_LE(seam, 2 * largestStepNearEnds(clip.samples, 220) + 8);
    }
}

TEST(GameSounds, ClipsAreTheSameOnEveryRun) {
    for (const ClipCase& c : kClips) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(content::gameSounds().make(c.name).samples,
                  content::gameSounds().make(c.name).samples);
    }
}

TEST(GameSounds, AnUnknownNameGivesAnEmptyClip) {
    EXPECT_TRUE(content::gameSounds().make("thunder").samples.empty());
    EXPECT_EQ(content::gameSounds().clipNames().size(), std::size(kClips));
}

TEST(GameSounds, TheBiteAndTheClickAreTiedToTheirEvents) {
    const SoundBank& sounds = content::gameSounds();
    ASSERT_NE(sounds.soundForAnimation("Attack"), nullptr);
    EXPECT_EQ(*sounds.soundForAnimation("Attack"), "bite");
    EXPECT_EQ(sounds.soundForAnimation("Walk"), nullptr);
    EXPECT_EQ(sounds.buttonSound(), "click");
}

}  // namespace
}  // namespace rb
