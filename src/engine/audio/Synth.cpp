/*
 * Events are summed into a track in double precision with no limit on their level, and toPcm
 * brings the whole track into 16-bit range at the end.
 */
#include "audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace rb::synth {

// Only the coefficients change, not the stored past samples, so a filter can be retuned in
// mid-sound. A higher q narrows the band; it must not be 0.
void BandPass::tune(double centreHz, double q) {
    const double w = 2.0 * kPi * centreHz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double a0 = 1.0 + alpha;
    b0_ = alpha / a0;
    b2_ = -alpha / a0;
    a1_ = -2.0 * std::cos(w) / a0;
    a2_ = (1.0 - alpha) / a0;
}

void Track::add(double startSeconds, double lengthSeconds,
                const std::function<double(double)>& voice) {
    const auto size = static_cast<long>(samples.size());
    const auto start = static_cast<long>(startSeconds * kRate);
    const auto length = static_cast<long>(lengthSeconds * kRate);
    for (long i = 0; i < length; ++i) {
        long at = start + i;
        if (ring) {
            // In a 2-second ring (44100 samples), a 1-second event at 1.5 s reaches the end
            // halfway through and goes on from sample 0.
            at %= size;
        } else if (at >= size) {
            break;
        }
        samples[static_cast<std::size_t>(at)] += voice(static_cast<double>(i) / kRate);
    }
}

std::vector<std::int16_t> toPcm(const std::vector<double>& samples, double peak) {
    double loudest = 0.0;
    for (const double s : samples) loudest = std::max(loudest, std::abs(s));
    // Silence has no loudest sample to divide by, so it stays 0. A loudest of 0.5 with peak 0.8 is
    // stored as 26214.
    const double scale = loudest > 0.0 ? peak * 32767.0 / loudest : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [scale](double s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s * scale, -32767.0, 32767.0)));
    });
    return pcm;
}

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace rb::synth
