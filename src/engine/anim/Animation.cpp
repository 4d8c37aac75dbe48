/*
 * Restarts the clip time only when play() gets a different name, so callers can ask for the same
 * clip every frame.
 */
#include "anim/Animation.h"

#include "base/StepFailure.h"
#include "scene/World.h"

namespace rb {

void Animation::play(const std::string& name) {
    if (name.empty()) failStep("a clip reference is not set");
    if (clip == name) return;
    clip = name;
    clipTimeSeconds = 0.0f;
    ++plays;
}

void Animation::update() { clipTimeSeconds += world().deltaTime(); }

}  // namespace rb
