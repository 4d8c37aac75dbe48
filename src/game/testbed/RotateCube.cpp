#include "testbed/RotateCube.h"

#include "hub/Engine.h"

namespace rb {

namespace {
constexpr float kTurnDegPerSec = 8.0f;
}

void RotateCube::update() {
    if (!engine().input().keyHeld("Up")) return;
    // Scenery with nothing to turn is left alone.
    if (GameObject* turned = cube.get()) {
        turned->rotateLocal(Vec3(kTurnDegPerSec * engine().deltaTime(), 0.0f, 0.0f));
    }
}

}  // namespace rb
