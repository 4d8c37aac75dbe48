// How many pixels a host draws the 3D world at. The interface is always drawn at the screen's
// own resolution, so text stays sharp; the world may be drawn smaller and stretched over the
// screen (Renderer::setWorldScale), which on a dense phone screen or a slow machine looks
// nearly the same and costs a fraction.
//
// The player chooses with the Quality setting (settings/PlayerSettings.h):
//   - auto (0, the default): the world within the host's pixel budget, and smaller while frames
//     come too slowly: each 20 frames, a median frame over 28 ms shrinks it a step (to half the
//     budget's scale along each side at least), one under 20 ms lets it grow back a step; a 60 Hz
//     display's 16.7 ms counts as fast, and one long frame (a level loading) changes nothing;
//   - high (1): the screen's full resolution, whatever it costs;
//   - low (2): a quarter of the budget's pixels (half its scale along each side), fixed.
//
// The browser's canvas, interface and all, has at most two device pixels a point but at high:
// a phone at three draws its interface at two and the browser stretches the picture over the
// screen for nothing; text at two pixels a point is still sharp at arm's length, and every pixel
// of a dense screen costs, from the world's stretch to the compositing of the page.
#pragma once

#include <array>

#include "settings/PlayerSettings.h"

namespace rb {

inline constexpr double kMostPixelsPerPoint = 2.0;

// The drawing buffer's pixels per CSS pixel on a screen of `devicePixelRatio`.
double canvasPixelRatio(Quality quality, double devicePixelRatio);

class ResolutionBudget {
public:
    // The most pixels the world is drawn at in auto and low: the browser's is 0.6 megapixels
    // (a phone at three device pixels a point has nine times the pixels of one at one), the
    // desktop's a 1920 x 1080 window's.
    static constexpr double kBrowserPixels = 6.0e5;
    static constexpr double kDesktopPixels = 1920.0 * 1080.0;

    explicit ResolutionBudget(double pixels) : pixels_(pixels) {}

    // The world's scale for the next frame (0.1 to 1) on a screen of widthPx x heightPx, after
    // a frame that took `frameMs` from the one before (0 or less: not known).
    float scale(Quality quality, double frameMs, int widthPx, int heightPx);

    // The share of the budget's scale that auto has come to, 0.5 to 1.
    float share() const { return share_; }

    static constexpr int kFramesPerStep = 20;
    static constexpr double kSlowFrameMs = 28.0;
    static constexpr double kFastFrameMs = 20.0;
    static constexpr float kLeastShare = 0.5f;

private:
    double pixels_;
    float share_ = 1.0f;
    std::array<double, kFramesPerStep> frames_{};
    int framesMeasured_ = 0;
};

}  // namespace rb
