// Free look from the engine's own pointer axes (mouse or touch movement, not the on-screen
// controls): "Mouse X" turns the object, "Mouse Y" tilts it, moving the pointer up tilting
// the view up. The tilt is held within limits, the turn is not. It reads no frame time, so it
// still turns while the game is paused. A rigid body on the object has its rotation locked so
// that physics does not fight the look.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

enum class RotationAxes { MouseXAndY = 0, MouseX = 1, MouseY = 2 };

class MouseLook : public Component {
public:
    RotationAxes axes = RotationAxes::MouseXAndY;
    float sensitivityX = 15.0f;  // degrees per unit of "Mouse X"
    float sensitivityY = 15.0f;  // degrees per unit of "Mouse Y"
    float minimumY = -60.0f;
    float maximumY = 60.0f;
    float rotationY = 0.0f;  // accumulated tilt input, carried from frame to frame

    void start() override;
    void update() override;

    static void describe(Describe<MouseLook>& d) {
        d.enumField("axes", &MouseLook::axes, {"MouseXAndY", "MouseX", "MouseY"})
            .field("sensitivityX", &MouseLook::sensitivityX)
            .field("sensitivityY", &MouseLook::sensitivityY)
            .field("minimumY", &MouseLook::minimumY)
            .field("maximumY", &MouseLook::maximumY);
    }

private:
    void addTilt(float pointerY);
};

}  // namespace rb
