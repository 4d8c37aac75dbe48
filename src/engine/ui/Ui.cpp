#include "ui/Ui.h"

#include <algorithm>
#include <array>
#include <utility>

#include "scene/Scene.h"
#include "scene/World.h"
#include "ui/Button.h"
#include "ui/Input.h"
#include "ui/Joystick.h"
#include "ui/Label.h"
#include "ui/Notice.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"

namespace rb {
namespace {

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
               const UiScreen& screen, const Visit& visit) {
    if (!object.activeSelf() || object.destroyed()) return;
    const float opacity = parentOpacity * panelAlpha(object);
    if (opacity <= 0.0f) return;
    const UiRect* layout = object.getComponent<UiRect>();
    const ScreenRect rect = layout != nullptr ? placeRect(*layout, parentRect, screen) : parentRect;
    visit(object, rect, opacity);
    for (const GameObject* child : object.children()) {
        walkShown(*child, rect, opacity, screen, visit);
    }
}

template <class Visit>
void walkShown(const Scene& scene, const UiScreen& screen, const Visit& visit) {
    const ScreenRect safe = safeArea(screen);
    for (const GameObject* root : scene.roots()) walkShown(*root, safe, 1.0f, screen, visit);
}

// A sprite that fills the whole safe area (a panel's backdrop, a dimming veil) reaches on to
// the screen's edges, under the notch: only what is read or tapped keeps clear of it.
ScreenRect spriteRect(const ScreenRect& rect, const UiScreen& screen) {
    if (rect == safeArea(screen)) {
        return ScreenRect{Vec2(0.0f), screen.px};
    }
    return rect;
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

using Hit = UiHit;

Hit hitTest(const Scene& scene, Vec2 point, const UiScreen& screen) {
    Hit hit;
    walkShown(scene, screen, [&](const GameObject& object, const ScreenRect& rect, float) {
        if (const Sprite* sprite = enabledComponent<Sprite>(object);
            sprite != nullptr && sprite->blocksTouches &&
            spriteRect(rect, screen).contains(point)) {
            hit = Hit{owningButton(object), nullptr};
        }
        if (Joystick* joystick = object.getComponent<Joystick>();
            joystick != nullptr && joystick->enabled()) {
            const JoystickCircle circle = joystickCircle(*joystick, screen);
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

constexpr std::array<StickKey, 12> kStickKeys = {{
    {"Up", {0.0f, 1.0f}},
    {"W", {0.0f, 1.0f}},
    {"PadUp", {0.0f, 1.0f}},
    {"Down", {0.0f, -1.0f}},
    {"S", {0.0f, -1.0f}},
    {"PadDown", {0.0f, -1.0f}},
    {"Left", {-1.0f, 0.0f}},
    {"A", {-1.0f, 0.0f}},
    {"PadLeft", {-1.0f, 0.0f}},
    {"Right", {1.0f, 0.0f}},
    {"D", {1.0f, 0.0f}},
    {"PadRight", {1.0f, 0.0f}},
}};

// The keys that move the focus, as screen directions (y down).
constexpr std::array<StickKey, 8> kFocusKeys = {{
    {"Up", {0.0f, -1.0f}},
    {"PadUp", {0.0f, -1.0f}},
    {"Down", {0.0f, 1.0f}},
    {"PadDown", {0.0f, 1.0f}},
    {"Left", {-1.0f, 0.0f}},
    {"PadLeft", {-1.0f, 0.0f}},
    {"Right", {1.0f, 0.0f}},
    {"PadRight", {1.0f, 0.0f}},
}};

// A stick pushed past this moves the focus once; it must come back inside the lower mark
// before it moves it again.
constexpr float kStickFocusPush = 0.6f;
constexpr float kStickFocusRest = 0.3f;

}  // namespace

UiScreen uiScreen(const Input& input) {
    return UiScreen(
        Vec2(static_cast<float>(input.screenWidth()), static_cast<float>(input.screenHeight())),
        input.density(), input.safeInsets());
}

JoystickCircle joystickCircle(const Joystick& joystick, const UiScreen& screen) {
    const ScreenRect safe = safeArea(screen);
    JoystickCircle circle;
    if (joystick.radiusCss > 0.0f) {
        // A thumb is the same size on every screen: CSS pixels from the safe area's lower left.
        circle = JoystickCircle{Vec2(safe.min.x + screen.cssPx(joystick.centreCss.x),
                                     safe.max.y - screen.cssPx(joystick.centreCss.y)),
                                screen.cssPx(joystick.radiusCss)};
    } else {
        // Otherwise in fractions of the safe area's height from its lower left corner.
        const float height = safe.height();
        circle = JoystickCircle{
            Vec2(safe.min.x + joystick.centre.x * height, safe.max.y - joystick.centre.y * height),
            joystick.radius * height};
    }
    if (joystick.mirrored) circle.centre.x = safe.min.x + safe.max.x - circle.centre.x;
    return circle;
}

float labelFontPx(const Label& label, const UiScreen& screen) {
    return std::max(label.fontSize * uiScale(screen), screen.cssPx(kMinTextCssPx));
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

UiHit hitAt(const Scene& scene, Vec2 point, const UiScreen& screen) {
    return hitTest(scene, point, screen);
}

namespace {

// The engine's notice, over everything else: a dark band across the top of the safe area, clear
// of a phone's notch and rounded corners, with the text in it.
void appendNotice(const Notice& notice, const UiScreen& screen, std::vector<UiDrawItem>& items) {
    if (notice.shown().empty()) return;
    const ScreenRect safe = safeArea(screen);
    const float fontPx = labelFontPx(notice.label(), screen);
    const float height = std::max(fontPx * 1.8f, 24.0f);
    const Vec2 size = safe.max - safe.min;
    const float margin = std::min(size.x, size.y) * 0.04f;
    const ScreenRect rect{safe.min + Vec2(margin, margin),
                          Vec2(safe.max.x - margin, safe.min.y + margin + height)};
    UiDrawItem band;
    band.kind = UiDrawItem::Kind::Sprite;
    band.sprite = &notice.band();
    band.rect = band.filledRect = rect;
    items.push_back(band);
    UiDrawItem text;
    text.kind = UiDrawItem::Kind::Label;
    text.label = &notice.label();
    text.rect = rect;
    text.fontPx = fontPx;
    items.push_back(text);
}

}  // namespace

std::vector<UiDrawItem> uiDrawList(const Scene& scene, const UiScreen& screen) {
    std::vector<UiDrawItem> items;
    walkShown(scene, screen, [&](const GameObject& object, const ScreenRect& rect, float opacity) {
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
                filledPart(sprite->fillDirection, sprite->fillAmount(), spriteRect(rect, screen));
            UiDrawItem item = element(UiDrawItem::Kind::Sprite);
            item.rect = spriteRect(rect, screen);
            item.sprite = sprite;
            item.filledRect = part.rect;
            item.uvMin = part.uvMin;
            item.uvMax = part.uvMax;
            const Button* button = owningButton(object);
            item.pressed = button != nullptr && button->pressed();
            if (button != nullptr && button == object.getComponent<Button>()) {
                item.focused = button->focused();
                item.showsState = button->showsState;
                item.selected = button->selected;
            }
            items.push_back(item);
        }
        if (const Label* label = enabledComponent<Label>(object)) {
            UiDrawItem item = element(UiDrawItem::Kind::Label);
            item.label = label;
            item.fontPx = labelFontPx(*label, screen);
            items.push_back(item);
        }
        if (const Joystick* joystick = enabledComponent<Joystick>(object)) {
            UiDrawItem item = element(UiDrawItem::Kind::Joystick);
            item.joystick = joystick;
            item.circle = joystickCircle(*joystick, screen);
            item.knobCentre =
                item.circle.centre +
                Vec2(joystick->deflection.x, -joystick->deflection.y) * item.circle.radius;
            items.push_back(item);
        }
    });
    appendNotice(scene.world().notice(), screen, items);
    return items;
}

void Ui::sceneChanged() {
    fingers_.clear();
    keyHeld_.clear();
    shownPressed_.clear();
    tappedThisFrame_.clear();
    shownSince_.clear();
    clock_ = 0.0;
    focused_ = nullptr;
    focusShown_ = false;
    stickReady_ = true;
}

bool Ui::heldByFinger(const Joystick* joystick) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [joystick](const auto& entry) { return entry.second.joystick == joystick; });
}

void Ui::dispatch(Scene& scene, Input& input, float realSeconds) {
    const UiScreen screen = uiScreen(input);
    clock_ += std::max(realSeconds, 0.0f);
    trackDelayedPanels(scene);
    letGoOfHiddenJoysticks();
    for (const TouchEvent& touch : input.touches()) {
        switch (touch.phase) {
            case TouchPhase::Down:
                fingerDown(scene, touch.id, touch.position, screen);
                break;
            case TouchPhase::Move:
                fingerMove(touch.id, touch.position, screen);
                break;
            case TouchPhase::Up:
                fingerUp(scene, touch.id, touch.position, screen);
                break;
        }
        // A handler may have taken a stick away (a pause deactivates the joystick).
        letGoOfHiddenJoysticks();
    }
    driveJoysticksFromKeys(scene, input, std::max(realSeconds, 0.0f));
    moveFocus(scene, input, screen);
    showPressedButtons();
}

void Ui::trackDelayedPanels(Scene& scene) {
    for (const Panel* panel : scene.componentsOfType<Panel>()) {
        if (panel->inputDelay <= 0.0f) continue;
        if (isShown(*panel)) {
            shownSince_.try_emplace(panel, clock_);
        } else {
            shownSince_.erase(panel);
        }
    }
}

bool Ui::armed(const Button& button) const {
    for (const GameObject* at = &button.gameObject(); at != nullptr; at = at->parent()) {
        const Panel* panel = enabledComponent<Panel>(*at);
        if (panel == nullptr || panel->inputDelay <= 0.0f) continue;
        const auto since = shownSince_.find(panel);
        // Not seen shown yet: it came up in this frame's handlers.
        if (since == shownSince_.end() || clock_ - since->second < panel->inputDelay) return false;
    }
    return true;
}

// Whether a tap at the button's centre would tap it: shown, usable and not under anything.
bool Ui::reachable(const Scene& scene, const Button& button, const UiScreen& screen) const {
    if (!button.interactable || !isShown(button)) return false;
    const ScreenRect rect = screenRect(button.gameObject(), screen);
    return hitTest(scene, rect.centre(), screen).button == &button;
}

void Ui::pressButton(Button& button) {
    tappedThisFrame_.push_back(&button);
    button.click();
}

void Ui::setFocus(Button* button) {
    if (focused_ != nullptr) focused_->setFocused(false);
    focused_ = button;
    if (focused_ != nullptr) focused_->setFocused(focusShown_);
}

bool Ui::pressKeyBoundButton(Scene& scene, const Input& input, const UiScreen& screen) {
    for (Button* button : scene.componentsOfType<Button>()) {
        if (button->keys.empty() || !button->enabled()) continue;
        const bool keyed =
            std::any_of(button->keys.begin(), button->keys.end(),
                        [&input](const std::string& key) { return input.keyDown(key); });
        if (!keyed || !reachable(scene, *button, screen) || !armed(*button)) continue;
        pressButton(*button);
        return true;
    }
    return false;
}

void Ui::moveFocus(Scene& scene, const Input& input, const UiScreen& screen) {
    const auto joysticks = scene.componentsOfType<Joystick>();
    const bool steering = std::any_of(joysticks.begin(), joysticks.end(),
                                      [](const Joystick* joystick) { return isShown(*joystick); });

    // The direction pushed this frame, in screen terms (y down).
    Vec2 push(0.0f);
    for (const StickKey& key : kFocusKeys) {
        if (input.keyDown(key.name)) push = key.direction;
    }
    const Vec2 stick = input.padStick();
    const float reach = std::max(std::abs(stick.x), std::abs(stick.y));
    if (reach < kStickFocusRest) stickReady_ = true;
    if (stickReady_ && reach >= kStickFocusPush) {
        stickReady_ = false;
        push = std::abs(stick.x) >= std::abs(stick.y) ? Vec2(stick.x > 0.0f ? 1.0f : -1.0f, 0.0f)
                                                      : Vec2(0.0f, stick.y > 0.0f ? -1.0f : 1.0f);
    }
    const bool enter = input.keyDown("Enter") || input.keyDown("PadSouth");

    if (steering) {
        setFocus(nullptr);
        focusShown_ = false;
        pressKeyBoundButton(scene, input, screen);
        return;
    }
    if (push != Vec2(0.0f) || enter) {
        if (!focusShown_ && focused_ != nullptr) focused_->setFocused(true);
        focusShown_ = true;
    }

    // The candidates, in drawing order, only when they are needed.
    std::vector<Button*> candidates;
    const auto gather = [&] {
        if (!candidates.empty()) return;
        walkShown(scene, screen, [&](const GameObject& object, const ScreenRect&, float) {
            Button* button = object.getComponent<Button>();
            if (button != nullptr && button->enabled() && reachable(scene, *button, screen)) {
                candidates.push_back(button);
            }
        });
    };
    if (focused_ != nullptr && !reachable(scene, *focused_, screen)) {
        setFocus(nullptr);
        if (focusShown_) {
            gather();
            if (!candidates.empty()) setFocus(candidates.front());
        }
    }

    bool pressed = false;
    if (focusShown_ && (push != Vec2(0.0f) || enter)) {
        if (focused_ == nullptr) {
            // The first push shows where the focus is; it does not move or press yet.
            gather();
            if (!candidates.empty()) setFocus(candidates.front());
        } else if (push != Vec2(0.0f)) {
            gather();
            const Vec2 from = screenRect(focused_->gameObject(), screen).centre();
            Button* best = nullptr;
            float bestScore = 0.0f;
            for (Button* candidate : candidates) {
                if (candidate == focused_) continue;
                const Vec2 offset = screenRect(candidate->gameObject(), screen).centre() - from;
                const float along = glm::dot(offset, push);
                if (along <= 1.0f) continue;
                const float across = std::abs(offset.x * push.y - offset.y * push.x);
                const float score = along + 2.0f * across;
                if (best == nullptr || score < bestScore) {
                    best = candidate;
                    bestScore = score;
                }
            }
            if (best != nullptr) setFocus(best);
        } else if (armed(*focused_)) {
            pressButton(*focused_);
            pressed = true;
        }
    }
    if (!pressed) pressKeyBoundButton(scene, input, screen);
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

void Ui::fingerDown(Scene& scene, int id, Vec2 position, const UiScreen& screen) {
    // A second "down" of a finger we follow means the host lost its lift: end the old touch
    // without a tap, then start afresh.
    cancelFinger(id);
    focusShown_ = false;
    if (focused_ != nullptr) focused_->setFocused(false);
    const Hit hit = hitTest(scene, position, screen);
    // A button that is not taking taps yet (its panel has only just come up) is not landed on.
    Finger finger{hit.button != nullptr && armed(*hit.button) ? hit.button : nullptr, nullptr};
    if (Joystick* joystick = hit.joystick) {
        if (!heldByFinger(joystick)) {
            finger.joystick = joystick;
            const auto keys = std::find(keyHeld_.begin(), keyHeld_.end(), joystick);
            if (keys != keyHeld_.end()) {
                keyHeld_.erase(keys);  // the finger takes over a stick the keys hold
            } else {
                press(*joystick);
            }
            joystick->moveTo(joystickDeflection(joystickCircle(*joystick, screen), position));
        }
    }
    fingers_[id] = finger;
}

void Ui::fingerMove(int id, Vec2 position, const UiScreen& screen) {
    const auto it = fingers_.find(id);
    if (it == fingers_.end()) return;  // a mouse moving with no button down
    const Finger& finger = it->second;
    if (finger.joystick != nullptr) {
        finger.joystick->moveTo(
            joystickDeflection(joystickCircle(*finger.joystick, screen), position));
    }
}

void Ui::fingerUp(Scene& scene, int id, Vec2 position, const UiScreen& screen) {
    const auto it = fingers_.find(id);
    if (it == fingers_.end()) return;
    const Finger finger = it->second;
    fingers_.erase(it);
    if (finger.joystick != nullptr) release(*finger.joystick);
    Button* button = finger.button;
    if (button == nullptr || !button->interactable || !isShown(*button)) return;
    // A tap: the finger comes up over the same button it went down on.
    if (hitTest(scene, position, screen).button != button) return;
    tappedThisFrame_.push_back(button);
    button->click();
}

void Ui::driveJoysticksFromKeys(Scene& scene, const Input& input, float realSeconds) {
    const Vec2 stick = input.padStick();
    const bool stickPushed = stick != Vec2(0.0f);
    if (!anyStickKeyHeld(input) && !stickPushed) {
        const std::vector<Joystick*> held = std::exchange(keyHeld_, {});
        for (Joystick* joystick : held) release(*joystick);
        return;
    }
    // A key is all or nothing, so the stick it holds slides out to the rim over a moment, as
    // a thumb would; a gamepad's stick is already where the thumb has it.
    const Vec2 wanted = stickPushed ? stick : keyDeflection(input);
    const float step = realSeconds / kKeyRampSeconds;
    for (Joystick* joystick : scene.componentsOfType<Joystick>()) {
        if (!isShown(*joystick) || heldByFinger(joystick)) continue;
        if (std::find(keyHeld_.begin(), keyHeld_.end(), joystick) == keyHeld_.end()) {
            keyHeld_.push_back(joystick);
            press(*joystick);
        }
        const Vec2 now = joystick->deflection;
        joystick->moveTo(stickPushed ? wanted
                                     : Vec2(rampTowards(now.x, wanted.x, step),
                                            rampTowards(now.y, wanted.y, step)));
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
