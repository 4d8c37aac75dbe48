// The menu camera: swings round its target at 20 degrees per second for the first 5 seconds of
// the menu, then stands still for the rest of the visit.
#pragma once

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class RotateCameraMainMenu : public Component {
public:
    ObjectRef target;

    void start() override;
    void update() override;
    void camerarotate();

    static void describe(Describe<RotateCameraMainMenu>& d) {
        d.field("target", &RotateCameraMainMenu::target)
            .field("point", &RotateCameraMainMenu::point)
            .field("rotatecameramainmenu", &RotateCameraMainMenu::rotatecameramainmenu);
        d.handler("camerarotate", &RotateCameraMainMenu::camerarotate);
    }

private:
    float speedMod = 1.0f;
    Vec3 point{0.0f};
    bool rotatecameramainmenu = false;
};

}  // namespace rb
