// The interface toolkit's input side: routes this frame's touches to the buttons and the
// on-screen joystick of the scene.
#pragma once

namespace rb {

class Input;
class Scene;

class Ui {
public:
    void dispatch(Scene& scene, Input& input);
};

}  // namespace rb
