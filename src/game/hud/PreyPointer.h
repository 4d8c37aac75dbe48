// Points the player to the next meal. While a level is being played, the nearest prey still
// to be caught (a person, sheep or zebra in sight, or a boat still afloat, whose passengers
// come out when it is rammed) is followed on the screen: when it is out of view, or in view
// but farther than `farDistance`, a marker shows where it is with its distance. Out of view the
// marker sits at the screen's edge on the side to turn to, its tip pointing that way; in view
// it hovers just above the prey, tip down. The marker goes when that prey is in view and near,
// while the game is paused and once the level has ended.
//
// The fields below the references say what the marker shows, for the scenario runner and the
// screen-only hunter: whether it is shown, where (screen pixels from the top left) and which way
// its tip points (x right, y down).
#pragma once

#include <string>

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"
#include "ui/Label.h"

namespace rb {

class PreyPointer : public Component {
public:
    ObjectRef Crocodile;
    ObjectRef Marker;  // holds the badge and the tip; shown and hidden here
    ObjectRef Badge;   // the distance badge
    // The arrowhead beside the badge on the side of the prey: its point and its two barbs.
    ObjectRef Tip;
    ObjectRef TipLeft;
    ObjectRef TipRight;
    ComponentRef<Label> DistanceLabel;
    float farDistance = 25.0f;
    // The band along each edge the marker keeps out of, in reference pixels, so it never lies
    // over the counter, the health bar, the hint, the buttons or the stick: left and bottom,
    // right and top.
    Vec2 clearLowerLeft{170.0f, 290.0f};
    Vec2 clearUpperRight{170.0f, 160.0f};

    // What the marker shows.
    bool shown = false;
    std::string target;  // the prey followed, "" when none is left
    bool targetInView = false;
    float distance = 0.0f;
    Vec2 screen{0.0f};
    Vec2 direction{0.0f, -1.0f};

    void lateUpdate() override;

    static void describe(Describe<PreyPointer>& d);

private:
    void hide();
};

}  // namespace rb
