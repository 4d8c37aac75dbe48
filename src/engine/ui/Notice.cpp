/*
 * Keeps one line of text and a countdown; a new message replaces both, and advance clears the text
 * when time runs out.
 */
#include "ui/Notice.h"

namespace rb {

Notice::Notice() {
    label_.fontSize = 30.0f;
    label_.colour = Colour{1.0f, 0.96f, 0.85f, 1.0f};
    band_.colour = Colour{0.05f, 0.08f, 0.06f, 0.82f};
    band_.blocksTouches = false;
}

void Notice::raise(const std::string& text) {
    // Empty text is not recorded, and text shown through say can still be raised later.
    if (text.empty() || !said_.insert(text).second) return;
    label_.text = text;
    secondsLeft_ = kShowSeconds;
}

void Notice::say(const std::string& text) {
    if (text.empty()) return;
    label_.text = text;
    secondsLeft_ = kBriefSeconds;
}

void Notice::advance(float unscaledSeconds) {
    if (secondsLeft_ <= 0.0f) return;
    secondsLeft_ -= unscaledSeconds;
    if (secondsLeft_ <= 0.0f) label_.text.clear();
}

const std::string& Notice::shown() const { return label_.text; }

}  // namespace rb
