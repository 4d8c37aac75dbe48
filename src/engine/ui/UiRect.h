// Where an interface element sits on the screen. An element is placed by anchors in its
// parent's rectangle (fractions 0 to 1 from the parent's lower left corner) plus offsets in
// reference pixels, and reference pixels are scaled by one factor so that an interface laid out
// for the reference screen fits inside any other:
//
//     corner = parent corner + anchor x parent size + offset x uiScale(screen)
//
// There are two reference screens: 1280 x 720 for a screen held sideways and 720 x 1280 for one
// held upright. A UiRect may carry a second placement for upright screens (`portrait`); the
// screen's aspect chooses which one is used, so turning a phone re-lays out every element at
// once. An element without a portrait placement keeps its own on an upright screen, scaled for
// the upright reference.
//
// Anchors spread apart (0,0 to 1,1) stretch an element with its parent; anchors together pin a
// fixed-size element to a point (a corner, an edge, the centre) and the offsets give its size.
// An object without a UiRect fills its parent's rectangle; the outermost parent is the screen's
// safe area (the screen less its notch and rounded corners), so nothing a player must read or
// tap sits under the notch.
//
// Authoring is y up, like the joystick and drag area settings; the rectangles the layout
// computes are in screen pixels with the origin at the top left and y down, like touches.
#pragma once

#include <algorithm>
#include <optional>

#include "base/Math.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "ui/Colour.h"
#include "ui/Input.h"

namespace rb {

class GameObject;

// The screens the interface is laid out for, in reference pixels: sideways and upright.
inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

// Text is never drawn smaller than this, in CSS pixels (a line's height).
inline constexpr float kMinTextCssPx = 12.0f;

// The screen the interface is laid out on: its size in device pixels, how many device pixels
// make one CSS pixel (the host's density: a phone's devicePixelRatio, a desktop window's
// drawable-to-window ratio), and its safe-area insets. A bare size converts to a screen of
// density 1 with no insets.
struct UiScreen {
    Vec2 px{kReferenceWidth, kReferenceHeight};
    float dpr = 1.0f;
    SafeInsets insets;

    UiScreen() = default;
    UiScreen(Vec2 sizePx) : px(sizePx) {}  // NOLINT(google-explicit-constructor)
    UiScreen(Vec2 sizePx, float density, SafeInsets safe)
        : px(sizePx), dpr(density > 0.0f ? density : 1.0f), insets(safe) {}

    // Held upright: taller than wide. The upright placement and reference screen apply.
    bool portrait() const { return px.y > px.x; }
    // The safe area's size in device pixels, never below one pixel.
    Vec2 safeSize() const {
        return Vec2(std::max(px.x - insets.left - insets.right, 1.0f),
                    std::max(px.y - insets.top - insets.bottom, 1.0f));
    }
    float cssPx(float css) const { return css * dpr; }
};

// Reference pixels to screen pixels: the largest factor at which the whole reference screen of
// the screen's orientation still fits in its safe area.
inline float uiScale(const UiScreen& screen) {
    const Vec2 safe = screen.safeSize();
    const float refW = screen.portrait() ? kReferenceHeight : kReferenceWidth;
    const float refH = screen.portrait() ? kReferenceWidth : kReferenceHeight;
    return std::max(std::min(safe.x / refW, safe.y / refH), 1e-4f);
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

// Where one element sits: anchors and offsets (see above).
struct UiPlacement {
    Vec2 anchorMin{0.0f, 0.0f};  // lower left corner, fraction of the parent rectangle
    Vec2 anchorMax{1.0f, 1.0f};  // upper right corner
    Vec2 offsetMin{0.0f, 0.0f};  // reference pixels added to the lower left corner (x right, y up)
    Vec2 offsetMax{0.0f, 0.0f};  // reference pixels added to the upper right corner
    bool operator==(const UiPlacement& other) const = default;
};

// Scenes write the upright placement as an object with the same four fields as the UiRect
// ({"anchorMin": [..], ...}); a field left out takes its default. null means none.
template <>
struct FieldCodec<std::optional<UiPlacement>> {
    static std::string kind() { return "placement"; }
    static Json encode(const std::optional<UiPlacement>& v, const Scene&);
    static std::optional<UiPlacement> decode(const Json& j, const FieldContext&);
};

inline void digestValue(StateDigest& d, const std::optional<UiPlacement>& v, const Scene&) {
    d.add(v.has_value());
    if (!v) return;
    d.add(v->anchorMin);
    d.add(v->anchorMax);
    d.add(v->offsetMin);
    d.add(v->offsetMax);
}

// The layout of one interface object.
class UiRect : public Component {
public:
    Vec2 anchorMin{0.0f, 0.0f};  // lower left corner, fraction of the parent rectangle
    Vec2 anchorMax{1.0f, 1.0f};  // upper right corner
    Vec2 offsetMin{0.0f, 0.0f};  // reference pixels added to the lower left corner (x right, y up)
    Vec2 offsetMax{0.0f, 0.0f};  // reference pixels added to the upper right corner
    // Where the element sits on an upright screen instead, if anywhere else.
    std::optional<UiPlacement> portrait;
    // Placed as the mirror image of its placement, left for right within its parent: the game
    // sets it for a left-handed player, so one authored layout serves both hands.
    bool mirrored = false;

    // The placement that applies on `screen`.
    UiPlacement placementFor(const UiScreen& screen) const {
        if (screen.portrait() && portrait) return *portrait;
        return UiPlacement{anchorMin, anchorMax, offsetMin, offsetMax};
    }

    static void describe(Describe<UiRect>& d) {
        d.field("anchorMin", &UiRect::anchorMin)
            .field("anchorMax", &UiRect::anchorMax)
            .field("offsetMin", &UiRect::offsetMin)
            .field("offsetMax", &UiRect::offsetMax)
            .field("portrait", &UiRect::portrait)
            .field("mirrored", &UiRect::mirrored);
    }
};

// The screen's safe area in screen pixels: the outermost parent of the layout.
ScreenRect safeArea(const UiScreen& screen);

// The rectangle `rect` takes inside `parent` on `screen`.
ScreenRect placeRect(const UiRect& rect, const ScreenRect& parent, const UiScreen& screen);

// The rectangle of an object on `screen`: its own UiRect placed in its parent's rectangle, all
// the way up to the screen's safe area. The renderer draws from this and touches are tested
// against it.
ScreenRect screenRect(const GameObject& object, const UiScreen& screen);

}  // namespace rb
