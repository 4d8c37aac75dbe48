/*
 * Turns real frame times into bounded steps of whole ticks, 10000 to the second.
 */
#include "input/HostRules.h"

#include <algorithm>
#include <cmath>

#include "replay/RunFrames.h"

namespace rb {

float clampFrameSeconds(double realSeconds) {
    return static_cast<float>(std::clamp(realSeconds, 0.0, static_cast<double>(kMaxFrameSeconds)));
}

float FrameClock::step(double realSeconds) {
    const double due = static_cast<double>(clampFrameSeconds(realSeconds)) + carried_;
    // With nothing carried in, 16.67 ms gives 166 ticks and leaves 0.07 ms.
    const int ticks = static_cast<int>(std::floor(due * 10000.0));
    carried_ = std::max(due - ticks / 10000.0, 0.0);
    return ticks > 0 ? secondsFromTicks(ticks) : 0.0f;
}

}  // namespace rb
