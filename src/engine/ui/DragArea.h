// An on-screen drag area: a rectangle of the screen in which a finger (or the mouse, which is
// touch 0) drags to turn a camera. It follows the first finger that goes down inside it until
// that finger lifts, and supplies the finger's movement this frame as two named axes of the
// on-screen controls, by default "Mouse X" and "Mouse Y", in the same unit as the engine's own
// pointer axes (a twentieth of the screen height, up the screen positive) times `sensitivity`.
// The axes are supplied in the per-frame update, so readers take them in the after-update step.
#pragma once

#include <string>

#include "base/Math.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class DragArea : public Component {
public:
    // The rectangle, as fractions of the screen's width and height from its lower left corner.
    // The right half by default, leaving the joystick's corner alone.
    Vec2 areaMin{0.5f, 0.0f};
    Vec2 areaMax{1.0f, 1.0f};
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 1.0f;

    // The finger being followed, if any.
    bool dragging() const { return finger_ >= 0; }
    // What this area supplied in the current frame.
    Vec2 axes() const { return axes_; }

    void update() override;

    static void describe(Describe<DragArea>& d) {
        d.field("areaMin", &DragArea::areaMin)
            .field("areaMax", &DragArea::areaMax)
            .field("horizontalAxis", &DragArea::horizontalAxis)
            .field("verticalAxis", &DragArea::verticalAxis)
            .field("sensitivity", &DragArea::sensitivity);
    }

private:
    bool contains(Vec2 pixels, int screenWidth, int screenHeight) const;

    int finger_ = -1;
    Vec2 lastPixels_{0.0f};
    Vec2 axes_{0.0f};
};

}  // namespace rb
