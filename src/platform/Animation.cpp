/*
 * Tracks the current clip and its running time; asking for the same clip again neither restarts
 * nor counts it.
 */
#include "platform/Animation.h"

#include "platform/Engine.h"
#include "platform/StepFailure.h"

namespace rb {

void Animation::play(const std::string& name) {
    if (name.empty()) failStep("a clip reference is not set");
    if (clip == name) return;
    clip = name;
    clipTimeSeconds = 0.0f;
    ++plays;
}

void Animation::update() { clipTimeSeconds += engine().deltaTime(); }

}  // namespace rb
