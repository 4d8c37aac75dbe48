// A stand-in for a finger on the drag area: supplies fixed on-screen axis values in every
// frame's update, as the drag area does.
#pragma once

#include "hub/Engine.h"
#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb::test {

class AxisFeeder : public Component {
public:
    float mouseX = 0.0f;
    float mouseY = 0.0f;

    void update() override {
        engine().input().setOnScreenAxis("Mouse X", mouseX);
        engine().input().setOnScreenAxis("Mouse Y", mouseY);
    }

    static void describe(Describe<AxisFeeder>& d) {
        d.field("mouseX", &AxisFeeder::mouseX).field("mouseY", &AxisFeeder::mouseY);
    }
};

}  // namespace rb::test
