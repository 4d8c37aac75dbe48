#include "hud/PreyPointer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "hub/Engine.h"
#include "hud/LevelState.h"
#include "prey/BoatControl.h"
#include "ui/Button.h"
#include "ui/Joystick.h"
#include "ui/Ui.h"
#include "ui/UiRect.h"
#include "view/Camera.h"

namespace rb {
namespace {

// The badge's size and the arrowhead's dots, in reference pixels.
constexpr Vec2 kBadgeSize{112.0f, 52.0f};
constexpr Vec2 kTipSize{22.0f, 22.0f};
constexpr Vec2 kBarbSize{18.0f, 18.0f};
// Beyond the badge's edge in the direction pointed: the arrowhead's point and its barbs.
constexpr float kTipReach = 26.0f;
constexpr float kBarbReach = 8.0f;
constexpr float kBarbSpread = 20.0f;
// Over a prey in view, the arrowhead's point stands this far (reference pixels) above where
// the top of the prey is drawn.
constexpr float kAbovePrey = 16.0f;
// The steps, in CSS pixels, of the search for a place clear of the controls: along the edge,
// and out from over a prey.
constexpr float kEdgeStepCss = 3.0f;
constexpr float kRingStepCss = 4.0f;

bool huntable(const GameObject& object) { return object.activeInHierarchy(); }

ScreenRect shifted(const ScreenRect& rect, Vec2 by) {
    return ScreenRect{rect.min + by, rect.max + by};
}

ScreenRect widened(const ScreenRect& rect, float by) {
    return ScreenRect{rect.min - Vec2(by), rect.max + Vec2(by)};
}

ScreenRect around(const ScreenRect& a, const ScreenRect& b) {
    return ScreenRect{glm::min(a.min, b.min), glm::max(a.max, b.max)};
}

ScreenRect square(Vec2 centre, Vec2 size) {
    return ScreenRect{centre - size * 0.5f, centre + size * 0.5f};
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

bool inside(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.min.x >= outer.min.x - 0.5f && inner.min.y >= outer.min.y - 0.5f &&
           inner.max.x <= outer.max.x + 0.5f && inner.max.y <= outer.max.y + 0.5f;
}

// The marker for a badge centred at the origin pointing along `direction`: where the centres
// of its arrowhead's point and barbs are, and the rectangle round all of it, in pixels.
struct MarkerShape {
    Vec2 tip{0.0f};
    Vec2 left{0.0f};
    Vec2 right{0.0f};
    ScreenRect bounds;
};

MarkerShape markerShape(Vec2 direction, float scale) {
    const Vec2 half = kBadgeSize * 0.5f;
    // The arrowhead stands off the badge's edge, wherever round the badge it points.
    const float edge =
        std::min(std::abs(direction.x) > 1e-4f ? half.x / std::abs(direction.x) : 1e9f,
                 std::abs(direction.y) > 1e-4f ? half.y / std::abs(direction.y) : 1e9f);
    const Vec2 across(-direction.y, direction.x);
    const float barbs = edge + kBarbReach;
    MarkerShape shape;
    shape.tip = direction * (edge + kTipReach) * scale;
    shape.left = (direction * barbs + across * kBarbSpread) * scale;
    shape.right = (direction * barbs - across * kBarbSpread) * scale;
    shape.bounds = square(Vec2(0.0f), kBadgeSize * scale);
    shape.bounds = around(shape.bounds, square(shape.tip, kTipSize * scale));
    shape.bounds = around(shape.bounds, square(shape.left, kBarbSize * scale));
    shape.bounds = around(shape.bounds, square(shape.right, kBarbSize * scale));
    return shape;
}

// Where a ray from `from` (inside `box`) along `direction` leaves it.
Vec2 rayExit(const ScreenRect& box, Vec2 from, Vec2 direction) {
    float t = std::numeric_limits<float>::max();
    if (direction.x > 1e-6f) t = std::min(t, (box.max.x - from.x) / direction.x);
    if (direction.x < -1e-6f) t = std::min(t, (box.min.x - from.x) / direction.x);
    if (direction.y > 1e-6f) t = std::min(t, (box.max.y - from.y) / direction.y);
    if (direction.y < -1e-6f) t = std::min(t, (box.min.y - from.y) / direction.y);
    return from + direction * std::max(t, 0.0f);
}

// A walk round a rectangle's edge, clockwise on the screen from its top left corner, so the
// marker can slide along it either way.
struct EdgeWalk {
    ScreenRect box;

    float length() const { return 2.0f * (box.width() + box.height()); }
    Vec2 at(float s) const {
        const float w = box.width();
        const float h = box.height();
        s = std::fmod(s, length());
        if (s < 0.0f) s += length();
        if (s < w) return Vec2(box.min.x + s, box.min.y);
        if (s < w + h) return Vec2(box.max.x, box.min.y + (s - w));
        if (s < 2.0f * w + h) return Vec2(box.max.x - (s - w - h), box.max.y);
        return Vec2(box.min.x, box.max.y - (s - 2.0f * w - h));
    }
    // How far along the walk a point on the edge is.
    float along(Vec2 p) const {
        const float w = box.width();
        const float h = box.height();
        const std::array<float, 4> off = {std::abs(p.y - box.min.y), std::abs(p.x - box.max.x),
                                          std::abs(p.y - box.max.y), std::abs(p.x - box.min.x)};
        const auto side = std::min_element(off.begin(), off.end()) - off.begin();
        switch (side) {
            case 0:
                return p.x - box.min.x;
            case 1:
                return w + (p.y - box.min.y);
            case 2:
                return w + h + (box.max.x - p.x);
            default:
                return 2.0f * w + h + (box.max.y - p.y);
        }
    }
};

// The centres a badge with `shape` may take while all of it stays inside `area`.
ScreenRect centresInside(const ScreenRect& area, const MarkerShape& shape) {
    ScreenRect centres{area.min - shape.bounds.min, area.max - shape.bounds.max};
    // On a screen too small for the marker, it keeps to the middle of what there is.
    if (centres.min.x > centres.max.x) centres.min.x = centres.max.x = area.centre().x;
    if (centres.min.y > centres.max.y) centres.min.y = centres.max.y = area.centre().y;
    return centres;
}

}  // namespace

void PreyPointer::hide() {
    shown = false;
    slid = false;
    if (GameObject* marker = Marker.get()) marker->setActive(false);
}

void PreyPointer::lateUpdate() {
    Engine& e = engine();
    const GamePlay& level = levelController(e);
    const GameObject& crocodile = *Crocodile;
    const Vec3 from = crocodile.position();

    // The nearest prey still to be caught: people and animals in sight, and boats afloat.
    const GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    auto consider = [&](const GameObject& candidate) {
        if (!huntable(candidate)) return;
        const float d = glm::length(candidate.position() - from);
        if (d < best) {
            best = d;
            nearest = &candidate;
        }
    };
    for (const GameObject* prey : scene().findAllWithTag("Enemy")) consider(*prey);
    for (const GameObject* object : scene().objects()) {
        if (object->getComponent<BoatControl>() != nullptr) consider(*object);
    }

    target = nearest != nullptr ? scene().referenceName(*nearest) : "";
    distance = nearest != nullptr ? best : 0.0f;
    const Camera* camera = mainCamera(scene());
    if (nearest == nullptr || camera == nullptr || !levelInPlay(e, level)) {
        targetInView = false;
        hide();
        return;
    }

    const UiScreen ui = uiScreen(e.input());
    const ScreenPoint seen = projectToScreen(*camera, nearest->position(), ui.px);
    targetInView = seen.inView;
    if (seen.inView && distance <= farDistance) {
        hide();
        return;
    }

    const float scale = uiScale(ui);
    const ScreenRect safe = safeArea(ui);
    const ScreenRect area{safe.min + Vec2(clearLowerLeft.x, clearUpperRight.y) * scale,
                          safe.max - Vec2(clearUpperRight.x, clearLowerLeft.y) * scale};

    // Everything the marker keeps clear of, as drawn this frame.
    std::vector<ScreenRect> keep;
    const float gap = clearGap * scale;
    for (const Button* button : scene().componentsOfType<Button>()) {
        if (button->enabled() && uiOpacity(button->gameObject()) > 0.0f) {
            keep.push_back(widened(screenRect(button->gameObject(), ui), gap));
        }
    }
    for (const Joystick* stick : scene().componentsOfType<Joystick>()) {
        if (!stick->enabled() || uiOpacity(stick->gameObject()) <= 0.0f) continue;
        // Where the thumb may be: the stick's reach for a finger going down.
        const JoystickCircle circle = joystickCircle(*stick, ui);
        keep.push_back(
            widened(square(circle.centre, Vec2(2.0f * circle.radius * kJoystickGrabFactor)), gap));
    }
    for (const ObjectRef& readout : keepClearOf) {
        const GameObject* object = readout.get();
        if (object != nullptr && uiOpacity(*object) > 0.0f) {
            keep.push_back(widened(screenRect(*object, ui), gap));
        }
    }
    const auto clearAt = [&](Vec2 centre, const MarkerShape& shape) {
        const ScreenRect drawnThere = shifted(shape.bounds, centre);
        if (!inside(drawnThere, area)) return false;
        return std::none_of(keep.begin(), keep.end(),
                            [&](const ScreenRect& r) { return overlap(drawnThere, r); });
    };

    Vec2 centre{0.0f};
    MarkerShape shape;
    slid = false;
    if (seen.inView) {
        // Over the prey's head, pointing down at it; beside it when that place is taken,
        // still pointing at it.
        const ScreenPoint head =
            projectToScreen(*camera, nearest->position() + Vec3(0.0f, headHeight, 0.0f), ui.px);
        const Vec2 prey = head.inFront ? head.pixel : seen.pixel;
        direction = Vec2(0.0f, 1.0f);
        shape = markerShape(direction, scale);
        const Vec2 over = prey - Vec2(0.0f, kAbovePrey * scale) - shape.tip;
        const ScreenRect centres = centresInside(area, shape);
        centre = glm::clamp(over, centres.min, centres.max);
        if (!clearAt(centre, shape)) {
            // Rings round the place over it, the places above it first.
            constexpr int kAngles = 16;
            const float step = ui.cssPx(kRingStepCss);
            const float reach = glm::length(safe.size());
            bool found = false;
            for (float r = step; r < reach && !found; r += step) {
                for (int k = 0; k < kAngles && !found; ++k) {
                    const int side = (k % 2 == 0) ? 1 : -1;
                    // 0, 1, 1, 2, 2, ... steps away from straight up, one side then the other.
                    const int steps = (k + 1) / 2;
                    const float angle = static_cast<float>(side * steps) * (6.2831853f / kAngles);
                    const Vec2 place = centre + r * Vec2(std::sin(angle), -std::cos(angle));
                    const Vec2 toPrey = prey - place;
                    if (glm::length(toPrey) < 1e-3f) continue;
                    const Vec2 way = glm::normalize(toPrey);
                    const MarkerShape there = markerShape(way, scale);
                    // The prey lies beyond the arrowhead, not under the badge.
                    const bool pointsAtIt =
                        glm::length(toPrey) >= glm::length(there.tip) + kAbovePrey * scale;
                    if (pointsAtIt && clearAt(place, there)) {
                        centre = place;
                        shape = there;
                        direction = way;
                        found = slid = true;
                    }
                }
            }
        }
    } else {
        // On the edge where the way to it leaves the screen, sliding along the edge to the
        // nearest place clear of the controls, the arrowhead always along the true bearing.
        direction = seen.direction;
        shape = markerShape(direction, scale);
        const ScreenRect centres = centresInside(area, shape);
        const Vec2 middle = glm::clamp(ui.px * 0.5f, centres.min, centres.max);
        centre = rayExit(centres, middle, direction);
        if (!clearAt(centre, shape)) {
            const EdgeWalk walk{centres};
            const float start = walk.along(centre);
            const float step = ui.cssPx(kEdgeStepCss);
            for (float s = step; s <= walk.length() * 0.5f; s += step) {
                const Vec2 one = walk.at(start + s);
                const Vec2 other = walk.at(start - s);
                const bool oneClear = clearAt(one, shape);
                const bool otherClear = clearAt(other, shape);
                if (!oneClear && !otherClear) continue;
                // Both free at once: the one nearer the bearing.
                const auto nearBearing = [&](Vec2 p) {
                    const Vec2 out = p - middle;
                    return glm::length(out) > 1e-3f ? glm::dot(glm::normalize(out), direction)
                                                    : -1.0f;
                };
                centre = !otherClear || (oneClear && nearBearing(one) >= nearBearing(other))
                             ? one
                             : other;
                slid = true;
                break;
            }
        }
    }

    shown = true;
    screen = centre;
    tip = centre + shape.tip;
    const ScreenRect all = shifted(shape.bounds, centre);
    drawn = Vec4(all.min.x, all.min.y, all.max.x, all.max.y);
    Marker->setActive(true);
    placeAtPixel(*Badge, centre, kBadgeSize, ui);
    placeAtPixel(*Tip, centre + shape.tip, kTipSize, ui);
    placeAtPixel(*TipLeft, centre + shape.left, kBarbSize, ui);
    placeAtPixel(*TipRight, centre + shape.right, kBarbSize, ui);
    DistanceLabel->text = std::to_string(static_cast<int>(std::lround(distance))) + " m";
}

void PreyPointer::describe(Describe<PreyPointer>& d) {
    d.field("Crocodile", &PreyPointer::Crocodile)
        .field("Marker", &PreyPointer::Marker)
        .field("Badge", &PreyPointer::Badge)
        .field("Tip", &PreyPointer::Tip)
        .field("TipLeft", &PreyPointer::TipLeft)
        .field("TipRight", &PreyPointer::TipRight)
        .field("DistanceLabel", &PreyPointer::DistanceLabel)
        .field("farDistance", &PreyPointer::farDistance)
        .field("headHeight", &PreyPointer::headHeight)
        .field("clearLowerLeft", &PreyPointer::clearLowerLeft)
        .field("clearUpperRight", &PreyPointer::clearUpperRight)
        .field("keepClearOf", &PreyPointer::keepClearOf)
        .field("clearGap", &PreyPointer::clearGap)
        .field("shown", &PreyPointer::shown)
        .field("target", &PreyPointer::target)
        .field("targetInView", &PreyPointer::targetInView)
        .field("distance", &PreyPointer::distance)
        .field("screen", &PreyPointer::screen)
        .field("direction", &PreyPointer::direction)
        .field("tip", &PreyPointer::tip)
        .field("drawn", &PreyPointer::drawn)
        .field("slid", &PreyPointer::slid);
}

}  // namespace rb
