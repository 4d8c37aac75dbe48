#include "hud/PreyPointer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hub/Engine.h"
#include "hud/LevelState.h"
#include "prey/BoatControl.h"
#include "ui/Ui.h"
#include "ui/UiRect.h"
#include "view/Camera.h"

namespace rb {
namespace {

// The badge's size and how far the tip stands off its centre, in reference pixels.
constexpr Vec2 kBadgeSize{112.0f, 52.0f};
constexpr Vec2 kTipSize{16.0f, 16.0f};
constexpr Vec2 kBarbSize{12.0f, 12.0f};
// Beyond the badge's edge in the direction pointed: the arrowhead's point and its barbs.
constexpr float kTipReach = 20.0f;
constexpr float kBarbReach = 6.0f;
constexpr float kBarbSpread = 15.0f;

bool huntable(const GameObject& object) { return object.activeInHierarchy(); }

// Where a ray from the middle of the screen along `direction` leaves the rectangle `inner`.
Vec2 edgePoint(const ScreenRect& inner, Vec2 direction) {
    const Vec2 middle = inner.centre();
    const Vec2 half = inner.size() * 0.5f;
    const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x)
                                                   : std::numeric_limits<float>::max();
    const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y)
                                                   : std::numeric_limits<float>::max();
    return middle + direction * std::min(tx, ty);
}

}  // namespace

void PreyPointer::hide() {
    shown = false;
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

    // The badge's centre stays inside the screen less the bands kept clear (screen y is down).
    const float scale = uiScale(ui);
    const ScreenRect safe = safeArea(ui);
    const ScreenRect inner{safe.min + Vec2(clearLowerLeft.x, clearUpperRight.y) * scale,
                           safe.max - Vec2(clearUpperRight.x, clearLowerLeft.y) * scale};
    if (seen.inView) {
        // Far but in sight: just above it, pointing down at it.
        direction = Vec2(0.0f, 1.0f);
        screen = seen.pixel - direction * (kTipReach + 16.0f + kBadgeSize.y * 0.5f) * scale;
        screen = glm::clamp(screen, inner.min, inner.max);
    } else {
        direction = seen.direction;
        screen = edgePoint(inner, direction);
    }

    shown = true;
    GameObject& marker = *Marker;
    marker.setActive(true);
    placeAtPixel(*Badge, screen, kBadgeSize, ui);
    // The arrowhead stands off the badge's edge, wherever round the badge it points.
    const Vec2 half = kBadgeSize * 0.5f;
    const float edge =
        std::min(std::abs(direction.x) > 1e-4f ? half.x / std::abs(direction.x) : 1e9f,
                 std::abs(direction.y) > 1e-4f ? half.y / std::abs(direction.y) : 1e9f);
    const Vec2 across(-direction.y, direction.x);
    const float barbs = edge + kBarbReach;
    placeAtPixel(*Tip, screen + direction * (edge + kTipReach) * scale, kTipSize, ui);
    placeAtPixel(*TipLeft, screen + (direction * barbs + across * kBarbSpread) * scale, kBarbSize,
                 ui);
    placeAtPixel(*TipRight, screen + (direction * barbs - across * kBarbSpread) * scale, kBarbSize,
                 ui);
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
        .field("clearLowerLeft", &PreyPointer::clearLowerLeft)
        .field("clearUpperRight", &PreyPointer::clearUpperRight)
        .field("shown", &PreyPointer::shown)
        .field("target", &PreyPointer::target)
        .field("targetInView", &PreyPointer::targetInView)
        .field("distance", &PreyPointer::distance)
        .field("screen", &PreyPointer::screen)
        .field("direction", &PreyPointer::direction);
}

}  // namespace rb
