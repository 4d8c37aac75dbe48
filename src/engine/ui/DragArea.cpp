#include "ui/DragArea.h"

#include "scene/World.h"
#include "ui/Input.h"

namespace rb {

bool DragArea::contains(Vec2 pixels, int screenWidth, int screenHeight) const {
    const float fx = pixels.x / static_cast<float>(screenWidth);
    const float fy = 1.0f - pixels.y / static_cast<float>(screenHeight);
    return fx >= areaMin.x && fx <= areaMax.x && fy >= areaMin.y && fy <= areaMax.y;
}

void DragArea::update() {
    Input& input = world().input();
    Vec2 movedPixels{0.0f};
    for (const TouchEvent& touch : input.touches()) {
        if (finger_ < 0) {
            if (touch.phase == TouchPhase::Down &&
                contains(touch.position, input.screenWidth(), input.screenHeight())) {
                finger_ = touch.id;
                lastPixels_ = touch.position;
            }
            continue;
        }
        if (touch.id != finger_) continue;
        if (touch.phase == TouchPhase::Down) {
            // The host lost the lift of this finger: start over from where it went down.
            lastPixels_ = touch.position;
            continue;
        }
        movedPixels += touch.position - lastPixels_;
        lastPixels_ = touch.position;
        if (touch.phase == TouchPhase::Up) finger_ = -1;
    }
    // Screen pixels grow downwards; up the screen is a positive axis value.
    const float unit = static_cast<float>(input.screenHeight()) / 20.0f;
    axes_ = Vec2(movedPixels.x, -movedPixels.y) / unit * sensitivity;
    // An idle area leaves the axes alone (they start every frame at 0), so two areas may
    // share a name.
    if (axes_.x != 0.0f) input.setOnScreenAxis(horizontalAxis, axes_.x);
    if (axes_.y != 0.0f) input.setOnScreenAxis(verticalAxis, axes_.y);
}

}  // namespace rb
