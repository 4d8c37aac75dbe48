// Where an interface element sits on the screen. Every screen, phone or desktop window, landscape
// or portrait, shows the same interface: an element is placed by anchors in its parent's
// rectangle (fractions 0 to 1 from the parent's lower left corner) plus offsets in reference
// pixels, and reference pixels are scaled by one factor so that an interface laid out for a
// 1280 x 720 screen fits inside any other:
//
//     corner = parent corner + anchor x parent size + offset x uiScale(screen)
//
// Anchors spread apart (0,0 to 1,1) stretch an element with its parent; anchors together pin a
// fixed-size element to a point (a corner, an edge, the centre) and the offsets give its size.
// An object without a UiRect fills its parent's rectangle; the screen is the outermost parent.
//
// Authoring is y up, like the joystick and drag area settings; the rectangles the layout
// computes are in screen pixels with the origin at the top left and y down, like touches.
#pragma once

#include <algorithm>

#include "core/Component.h"
#include "core/Fields.h"
#include "core/Math.h"
#include "ui/Colour.h"

namespace rb {

class GameObject;

// The screen the interface is laid out for, in reference pixels.
inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

// Reference pixels to screen pixels: the largest factor at which the whole reference screen
// still fits, so a fixed-size panel never runs off a narrow (portrait) or a low screen.
inline float uiScale(Vec2 screenPx) {
    return std::max(std::min(screenPx.x / kReferenceWidth, screenPx.y / kReferenceHeight), 1e-4f);
}

// A rectangle in screen pixels: origin top left, y down.
struct ScreenRect {
    Vec2 min{0.0f};  // top left corner
    Vec2 max{0.0f};  // bottom right corner

    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    Vec2 size() const { return max - min; }
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool contains(Vec2 point) const {
        return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
    }
    bool operator==(const ScreenRect& other) const = default;
};

// The layout of one interface object.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.0f, 0.0f};  // lower left corner, fraction of the parent rectangle
    Vec2 anchorMax{1.0f, 1.0f};  // upper right corner
    Vec2 offsetMin{0.0f, 0.0f};  // reference pixels added to the lower left corner (x right, y up)
    Vec2 offsetMax{0.0f, 0.0f};  // reference pixels added to the upper right corner

    static void describe(Describe<UiRect>& d) {
        d.field("anchorMin", &UiRect::anchorMin)
            .field("anchorMax", &UiRect::anchorMax)
            .field("offsetMin", &UiRect::offsetMin)
            .field("offsetMax", &UiRect::offsetMax);
    }
};

// The rectangle `rect` takes inside `parent` on a screen of `screenPx` pixels.
ScreenRect placeRect(const UiRect& rect, const ScreenRect& parent, Vec2 screenPx);

// The rectangle of an object on a screen of `screenPx` pixels: its own UiRect placed in its
// parent's rectangle, all the way up to the screen. The renderer draws from this and touches
// are tested against it.
ScreenRect screenRect(const GameObject& object, Vec2 screenPx);

}  // namespace rb
