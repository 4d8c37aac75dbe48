/*
 * The world's scale is worked out from the pixel budget and, in auto, from recent frame times.
 * scale() also records the frame it is given, so it is to be called once a frame.
 */
#include "pacing/ResolutionBudget.h"

#include <algorithm>
#include <cmath>

namespace rb {

double canvasPixelRatio(Quality quality, double devicePixelRatio) {
    const double ratio = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    return quality == Quality::High ? ratio : std::min(ratio, kMostPixelsPerPoint);
}

float ResolutionBudget::scale(Quality quality, double frameMs, int widthPx, int heightPx) {
    if (quality == Quality::Auto && frameMs > 0.0 && frameMs < 1000.0) {
        frames_[static_cast<std::size_t>(framesMeasured_)] = frameMs;
        if (++framesMeasured_ == kFramesPerStep) {
            framesMeasured_ = 0;
            // Only the middle element needs its sorted place; the reordered batch is overwritten
            // next.
            std::nth_element(frames_.begin(), frames_.begin() + kFramesPerStep / 2, frames_.end());
            const double median = frames_[kFramesPerStep / 2];
            if (median > kSlowFrameMs) share_ = std::max(kLeastShare, share_ * 0.85f);
            if (median < kFastFrameMs) share_ = std::min(1.0f, share_ * 1.1f);
        }
    }
    if (quality == Quality::High) return 1.0f;
    const double screen = std::max(1.0, static_cast<double>(widthPx) * heightPx);
    // The root is there because scale applies to both sides: 2560 x 1440 on the desktop budget
    // gives sqrt(0.5625) = 0.75.
    const float budgetScale = static_cast<float>(std::min(1.0, std::sqrt(pixels_ / screen)));
    const float wanted = quality == Quality::Low ? budgetScale * 0.5f : budgetScale * share_;
    return std::clamp(wanted, 0.1f, 1.0f);
}

}  // namespace rb
