/*
 * Circles the camera round a point read from the target once at start, so later target movement is
 * ignored, until a timed step clears the flag update() tests.
 */
#include "frontend/RotateCameraMainMenu.h"

#include "hub/Engine.h"

namespace rb {
namespace {

constexpr double kSwingSeconds = 5.0;
constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};

}  // namespace

void RotateCameraMainMenu::start() {
    point = target->position();
    gameObject().lookAt(point);
    rotatecameramainmenu = true;
}

void RotateCameraMainMenu::update() {
    if (!rotatecameramainmenu) return;
    camerarotate();
    startSequenceIfIdle("stopRotating", kSwingSeconds, [this] { rotatecameramainmenu = false; });
}

void RotateCameraMainMenu::camerarotate() {
    // Scaled by frame time: a 0.02 second frame turns 0.02 x 20 x 1 = 0.4 degrees.
    gameObject().rotateAround(point, kDown, engine().deltaTime() * 20.0f * speedMod);
}

}  // namespace rb
