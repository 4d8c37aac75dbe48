#include "anim/Animation.h"

#include "core/Engine.h"
#include "core/StepFailure.h"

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
