#include "ui/Ui.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/Engine.h"
#include "core/Input.h"
#include "core/Scene.h"
#include "ui/Button.h"
#include "ui/Joystick.h"
#include "ui/Label.h"
#include "ui/Notice.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"

namespace rb {
namespace {

Vec2 screenSize(const Input& input) {
    return Vec2(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight()));
}

template <class T>
const T* enabledComponent(const GameObject& object) {
    const T* component = object.getComponent<T>();
    return component != nullptr && component->enabled() ? component : nullptr;
}

float panelAlpha(const GameObject& object) {
    const Panel* panel = enabledComponent<Panel>(object);
    return panel != nullptr ? std::clamp(panel->alpha, 0.0f, 1.0f) : 1.0f;
}

// Visits the shown objects of a scene in drawing order with their rectangle and opacity. A
// switched-off object or one that the panels make fully transparent is skipped with everything
// under it.
template <class Visit>
void walkShown(const GameObject& object, const ScreenRect& parentRect, float parentOpacity,
               Vec2 screenPx, const Visit& visit) {
    if (!object.activeSelf() || object.destroyed()) return;
    const float opacity = parentOpacity * panelAlpha(object);
    if (opacity <= 0.0f) return;
    const UiRect* layout = object.getComponent<UiRect>();
    const ScreenRect rect =
        layout != nullptr ? placeRect(*layout, parentRect, screenPx) : parentRect;
    visit(object, rect, opacity);
    for (const GameObject* child : object.children()) {
        walkShown(*child, rect, opacity, screenPx, visit);
    }
}

template <class Visit>
void walkShown(const Scene& scene, Vec2 screenPx, const Visit& visit) {
    const ScreenRect screen{Vec2(0.0f), screenPx};
    for (const GameObject* root : scene.roots()) walkShown(*root, screen, 1.0f, screenPx, visit);
}

bool isShown(const Component& component) {
    return component.enabled() && !component.gameObject().destroyed() &&
           uiOpacity(component.gameObject()) > 0.0f;
}

// The button a touch on `object` belongs to: one on the object itself or on an object above it.
Button* owningButton(const GameObject& object) {
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        if (Button* button = at->getComponent<Button>(); button != nullptr && button->enabled()) {
            return button;
        }
    }
    return nullptr;
}

// What a finger going down at a point lands on: the topmost button, blocking sprite or
// joystick under it. Both pointers stay null when it lands on nothing, or on a sprite that
// only blocks.
struct Hit {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
};

Hit hitTest(const Scene& scene, Vec2 point, Vec2 screenPx) {
    Hit hit;
    walkShown(scene, screenPx, [&](const GameObject& object, const ScreenRect& rect, float) {
        if (const Sprite* sprite = enabledComponent<Sprite>(object);
            sprite != nullptr && sprite->blocksTouches && rect.contains(point)) {
            hit = Hit{owningButton(object), nullptr};
        }
        if (Joystick* joystick = object.getComponent<Joystick>();
            joystick != nullptr && joystick->enabled()) {
            const JoystickCircle circle = joystickCircle(*joystick, screenPx);
            if (glm::length(point - circle.centre) <= circle.radius * kJoystickGrabFactor) {
                hit = Hit{nullptr, joystick};
            }
        }
        if (Button* button = object.getComponent<Button>();
            button != nullptr && button->enabled() && rect.contains(point)) {
            hit = Hit{button, nullptr};
        }
    });
    return hit;
}

// Lets go of a stick the game has taken away: no release event, the stick back at the centre.
void letGo(Joystick& joystick) {
    joystick.held = false;
    joystick.deflection = Vec2(0.0f);
}

void press(Joystick& joystick) {
    joystick.scene().guarded(joystick, "onPress", [&joystick] { joystick.press(); });
}

void release(Joystick& joystick) {
    joystick.scene().guarded(joystick, "onRelease", [&joystick] { joystick.release(); });
}

struct StickKey {
    const char* name;
    Vec2 direction;
};

constexpr std::array<StickKey, 8> kStickKeys = {{
    {"Up", {0.0f, 1.0f}},
    {"W", {0.0f, 1.0f}},
    {"Down", {0.0f, -1.0f}},
    {"S", {0.0f, -1.0f}},
    {"Left", {-1.0f, 0.0f}},
    {"A", {-1.0f, 0.0f}},
    {"Right", {1.0f, 0.0f}},
    {"D", {1.0f, 0.0f}},
}};

}  // namespace

JoystickCircle joystickCircle(const Joystick& joystick, Vec2 screenPx) {
    // The joystick is placed in fractions of the screen height from the lower left corner.
    const float height = screenPx.y;
    return JoystickCircle{Vec2(joystick.centre.x * height, height - joystick.centre.y * height),
                          joystick.radius * height};
}

Vec2 joystickDeflection(const JoystickCircle& circle, Vec2 fingerPx) {
    if (circle.radius <= 0.0f) return Vec2(0.0f);
    const Vec2 offset = fingerPx - circle.centre;
    Vec2 deflection(offset.x / circle.radius, -offset.y / circle.radius);
    const float length = glm::length(deflection);
    if (length > 1.0f) deflection /= length;
    return deflection;
}

Vec2 keyDeflection(const Input& input) {
    Vec2 sum(0.0f);
    // A direction counts once however many of its keys are held (Up and W together).
    bool up = false, down = false, left = false, right = false;
    for (const StickKey& key : kStickKeys) {
        if (!input.keyHeld(key.name)) continue;
        up = up || key.direction.y > 0.0f;
        down = down || key.direction.y < 0.0f;
        left = left || key.direction.x < 0.0f;
        right = right || key.direction.x > 0.0f;
    }
    sum.x = (right ? 1.0f : 0.0f) - (left ? 1.0f : 0.0f);
    sum.y = (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f);
    const float length = glm::length(sum);
    return length > 1.0f ? sum / length : sum;
}

bool anyStickKeyHeld(const Input& input) {
    return std::any_of(kStickKeys.begin(), kStickKeys.end(),
                       [&input](const StickKey& key) { return input.keyHeld(key.name); });
}

float uiOpacity(const GameObject& object) {
    if (!object.activeInHierarchy() || object.destroyed()) return 0.0f;
    float opacity = 1.0f;
    for (const GameObject* at = &object; at != nullptr; at = at->parent()) {
        opacity *= panelAlpha(*at);
    }
    return opacity;
}

namespace {

// The engine's notice, over everything else: a dark band across the top of the screen, clear of
// a phone's notch and rounded corners, with the text in it.
void appendNotice(const Notice& notice, Vec2 screenPx, std::vector<UiDrawItem>& items) {
    if (notice.shown().empty()) return;
    const float scale = uiScale(screenPx);
    const float height = std::max(notice.label().fontSize * scale * 1.8f, 24.0f);
    const float margin = std::min(screenPx.x, screenPx.y) * 0.06f;
    const ScreenRect rect{Vec2(margin, margin), Vec2(screenPx.x - margin, margin + height)};
    UiDrawItem band;
    band.kind = UiDrawItem::Kind::Sprite;
    band.sprite = &notice.band();
    band.rect = band.filledRect = rect;
    items.push_back(band);
    UiDrawItem text;
    text.kind = UiDrawItem::Kind::Label;
    text.label = &notice.label();
    text.rect = rect;
    text.fontPx = notice.label().fontSize * scale;
    items.push_back(text);
}

}  // namespace

std::vector<UiDrawItem> uiDrawList(const Scene& scene, Vec2 screenPx) {
    std::vector<UiDrawItem> items;
    const float scale = uiScale(screenPx);
    walkShown(
        scene, screenPx, [&](const GameObject& object, const ScreenRect& rect, float opacity) {
            // What every kind of element shares: which object, where, and how visible.
            const auto element = [&](UiDrawItem::Kind kind) {
                UiDrawItem item;
                item.kind = kind;
                item.object = &object;
                item.opacity = opacity;
                item.rect = rect;
                return item;
            };
            if (const Sprite* sprite = enabledComponent<Sprite>(object)) {
                const FilledPart part =
                    filledPart(sprite->fillDirection, sprite->fillAmount(), rect);
                UiDrawItem item = element(UiDrawItem::Kind::Sprite);
                item.sprite = sprite;
                item.filledRect = part.rect;
                item.uvMin = part.uvMin;
                item.uvMax = part.uvMax;
                const Button* button = owningButton(object);
                item.pressed = button != nullptr && button->pressed();
                items.push_back(item);
            }
            if (const Label* label = enabledComponent<Label>(object)) {
                UiDrawItem item = element(UiDrawItem::Kind::Label);
                item.label = label;
                item.fontPx = label->fontSize * scale;
                items.push_back(item);
            }
            if (const Joystick* joystick = enabledComponent<Joystick>(object)) {
                UiDrawItem item = element(UiDrawItem::Kind::Joystick);
                item.joystick = joystick;
                item.circle = joystickCircle(*joystick, screenPx);
                item.knobCentre =
                    item.circle.centre +
                    Vec2(joystick->deflection.x, -joystick->deflection.y) * item.circle.radius;
                items.push_back(item);
            }
        });
    appendNotice(scene.engine().notice(), screenPx, items);
    return items;
}

void Ui::sceneChanged() {
    fingers_.clear();
    keyHeld_.clear();
    shownPressed_.clear();
    tappedThisFrame_.clear();
}

bool Ui::heldByFinger(const Joystick* joystick) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [joystick](const auto& entry) { return entry.second.joystick == joystick; });
}

void Ui::dispatch(Scene& scene, Input& input) {
    const Vec2 screenPx = screenSize(input);
    letGoOfHiddenJoysticks();
    for (const TouchEvent& touch : input.touches()) {
        switch (touch.phase) {
            case TouchPhase::Down:
                fingerDown(scene, touch.id, touch.position, screenPx);
                break;
            case TouchPhase::Move:
                fingerMove(touch.id, touch.position, screenPx);
                break;
            case TouchPhase::Up:
                fingerUp(scene, touch.id, touch.position, screenPx);
                break;
        }
        // A handler may have taken a stick away (a pause deactivates the joystick).
        letGoOfHiddenJoysticks();
    }
    driveJoysticksFromKeys(scene, input);
    showPressedButtons();
}

void Ui::letGoOfHiddenJoysticks() {
    for (auto& [id, finger] : fingers_) {
        if (finger.joystick != nullptr && !isShown(*finger.joystick)) {
            letGo(*finger.joystick);
            finger.joystick = nullptr;  // the finger lands on nothing until it lifts
        }
    }
    std::erase_if(keyHeld_, [](Joystick* joystick) {
        if (isShown(*joystick)) return false;
        letGo(*joystick);
        return true;
    });
}

void Ui::cancelFinger(int id) {
    const auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    Joystick* joystick = it->second.joystick;
    fingers_.erase(it);
    if (joystick != nullptr) release(*joystick);
}

void Ui::fingerDown(Scene& scene, int id, Vec2 position, Vec2 screenPx) {
    // A second "down" of a finger we follow means the host lost its lift: end the old touch
    // without a tap, then start afresh.
    cancelFinger(id);
    const Hit hit = hitTest(scene, position, screenPx);
    Finger finger{hit.button, nullptr};
    if (Joystick* joystick = hit.joystick) {
        if (!heldByFinger(joystick)) {
            finger.joystick = joystick;
            const auto keys = std::find(keyHeld_.begin(), keyHeld_.end(), joystick);
            if (keys != keyHeld_.end()) {
                keyHeld_.erase(keys);  // the finger takes over a stick the keys hold
            } else {
                press(*joystick);
            }
            joystick->moveTo(joystickDeflection(joystickCircle(*joystick, screenPx), position));
        }
    }
    fingers_[id] = finger;
}

void Ui::fingerMove(int id, Vec2 position, Vec2 screenPx) {
    const auto it = fingers_.find(id);
    if (it == fingers_.end()) return;  // a mouse moving with no button down
    const Finger& finger = it->second;
    if (finger.joystick != nullptr) {
        finger.joystick->moveTo(
            joystickDeflection(joystickCircle(*finger.joystick, screenPx), position));
    }
}

void Ui::fingerUp(Scene& scene, int id, Vec2 position, Vec2 screenPx) {
    const auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    const Finger finger = it->second;
    fingers_.erase(it);
    if (finger.joystick != nullptr) release(*finger.joystick);
    Button* button = finger.button;
    if (button == nullptr || !button->interactable || !isShown(*button)) return;
    // A tap: the finger comes up over the same button it went down on.
    if (hitTest(scene, position, screenPx).button != button) return;
    tappedThisFrame_.push_back(button);
    button->click();
}

void Ui::driveJoysticksFromKeys(Scene& scene, const Input& input) {
    if (!anyStickKeyHeld(input)) {
        const std::vector<Joystick*> held = std::exchange(keyHeld_, {});
        for (Joystick* joystick : held) release(*joystick);
        return;
    }
    const Vec2 deflection = keyDeflection(input);
    for (Joystick* joystick : scene.componentsOfType<Joystick>()) {
        if (!isShown(*joystick) || heldByFinger(joystick)) continue;
        if (std::find(keyHeld_.begin(), keyHeld_.end(), joystick) == keyHeld_.end()) {
            keyHeld_.push_back(joystick);
            press(*joystick);
        }
        joystick->moveTo(deflection);
    }
}

void Ui::showPressedButtons() {
    for (Button* button : shownPressed_) button->setPressed(false);
    // A tap that went down and up within one frame still shows, and sounds, for that frame.
    shownPressed_ = std::exchange(tappedThisFrame_, {});
    for (Button* button : shownPressed_) button->setPressed(true);
    for (const auto& [id, finger] : fingers_) {
        if (finger.button == nullptr) continue;
        finger.button->setPressed(true);
        shownPressed_.push_back(finger.button);
    }
}

}  // namespace rb
