/*
 * Gathers what the host reports between frames in queues, which beginFrame swaps into the frame's
 * own copies, so touches, new presses and motion stay fixed until the next call. Held keys and the
 * pad stick skip the queues and read as last set. A recorded frame enters through the same queues,
 * so playBack has to come before beginFrame.
 */
#include "ui/Input.h"

#include <utility>

namespace rb {

void Input::setScreenSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
}

void Input::setDensity(float devicePixelsPerCssPixel) {
    // A broken host value must not shrink the interface to nothing or blow it up.
    density_ = devicePixelsPerCssPixel >= 0.25f && devicePixelsPerCssPixel <= 8.0f
                   ? devicePixelsPerCssPixel
                   : 1.0f;
}

int Input::takeVibration() { return std::exchange(vibrationMs_, 0); }

void Input::requestVibration(int milliseconds) {
    if (milliseconds > vibrationMs_) vibrationMs_ = milliseconds;
}

void Input::pushTouch(const TouchEvent& event) { queuedTouches_.push_back(event); }

void Input::setKey(const std::string& key, bool held) {
    if (held) {
        // A key repeating while held inserts nothing and counts as no new press; one tapped
        // between frames still reads as down after its release.
        if (held_.insert(key).second) pressedSinceFrame_.insert(key);
    } else {
        held_.erase(key);
    }
}

void Input::setPadStick(Vec2 stick) {
    padStick_ = glm::clamp(stick, Vec2(-1.0f), Vec2(1.0f));
    // Caps a full diagonal at length 1: (1, 1) becomes about (0.71, 0.71).
    if (glm::length(padStick_) > 1.0f) padStick_ = glm::normalize(padStick_);
}

void Input::addPointerMotion(Vec2 pixels) { queuedMotion_ += pixels; }

void Input::beginFrame() {
    frameTouches_ = std::exchange(queuedTouches_, {});
    downThisFrame_ = std::exchange(pressedSinceFrame_, {});
    frameMotion_ = std::exchange(queuedMotion_, Vec2(0.0f));
    steppedAway_ = false;
    onScreenAxes_.clear();  // a control that stops supplying an axis leaves it at 0
}

void Input::playBack(std::vector<TouchEvent> touches, std::set<std::string> pressed,
                     std::set<std::string> held, Vec2 motion, Vec2 padStick) {
    queuedTouches_ = std::move(touches);
    pressedSinceFrame_ = std::move(pressed);
    held_ = std::move(held);
    queuedMotion_ = motion;
    padStick_ = padStick;
    steppedAway_ = false;
}

float Input::pointerAxis(const std::string& name) const {
    // At height 720 a unit is 36 pixels, so 72 pixels to the right read 2.
    const float unit = static_cast<float>(height_) / 20.0f;
    if (name == "Mouse X") return frameMotion_.x / unit;
    if (name == "Mouse Y") return -frameMotion_.y / unit;  // up the screen is positive
    return 0.0f;
}

float Input::onScreenAxis(const std::string& name) const {
    const auto it = onScreenAxes_.find(name);
    return it == onScreenAxes_.end() ? 0.0f : it->second;
}

}  // namespace rb
