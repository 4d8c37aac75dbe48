// Points the player to the next meal. While a level is being played, the nearest prey still to
// be caught (a person, sheep or zebra in sight, or a boat still afloat, whose passengers come
// out when it is rammed) is followed on the screen by a marker: a badge with its distance and
// an arrowhead.
//
// - Out of view, the marker stands on the edge of the screen where the way to the prey leaves
//   it, anywhere round the edge, its arrowhead pointing along that way: the prey's true bearing
//   from the middle of the screen (`project` in the runner answers the same bearing).
// - In view, it stands over the prey, pointing down at it, so the player sees which one is the
//   nearest. It goes when that prey is within `farDistance`, in the crocodile's jaws.
//
// It never lies over a control or a readout: every button and stick shown, and the objects in
// `keepClearOf` while they are shown (the counter, the health bar, the hint). Where the way
// meets one of them, the marker slides along the edge to the nearest place clear of them,
// still pointing along the true bearing; over a prey drawn behind one, it stands beside it. It
// keeps inside the safe area, `clearLowerLeft` and `clearUpperRight` (reference pixels) in from
// its edges. Hidden while paused and once the level has ended.
//
// The fields below the settings say what the marker shows and where it is drawn, for the
// scenario runner and the screen-only hunters.
#pragma once

#include <string>
#include <vector>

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
    float farDistance = 3.0f;
    // Over a prey in view the marker points at its top: this far above its feet, in world
    // units (a person's height; a sheep's back and a boat's rail are lower).
    float headHeight = 1.9f;
    // How far in from the safe area's edges the marker keeps, in reference pixels: left and
    // bottom, right and top.
    Vec2 clearLowerLeft{12.0f, 12.0f};
    Vec2 clearUpperRight{12.0f, 12.0f};
    // Readouts the marker never covers while they are shown (buttons and sticks it always
    // keeps clear of), and the gap it leaves round everything it keeps clear of.
    std::vector<ObjectRef> keepClearOf;
    float clearGap = 8.0f;

    // What the marker shows.
    bool shown = false;
    std::string target;  // the prey followed, "" when none is left
    bool targetInView = false;
    float distance = 0.0f;
    Vec2 screen{0.0f};            // the badge's centre, pixels from the top left
    Vec2 direction{0.0f, -1.0f};  // where the arrowhead points, x right, y down
    Vec2 tip{0.0f};               // the arrowhead's point
    Vec4 drawn{0.0f};             // round everything drawn: left, top, right, bottom
    bool slid = false;            // moved from where the way meets the edge, to keep clear

    void lateUpdate() override;

    static void describe(Describe<PreyPointer>& d);

private:
    void hide();
};

}  // namespace rb
