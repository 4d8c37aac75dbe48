// The interface toolkit: what the interface of a scene shows, and where this frame's touches
// and keys go.
//
// Drawing. The interface is drawn in scene order, depth first: each root object in turn, an
// object before its children, children in order, so a later sibling lies on top of an earlier
// one. On one object its Sprite comes first, then its Label, then its joystick. An object is
// drawn when it is active in the hierarchy, its component is enabled, and the panels above it
// (Panel.h) leave it an opacity above 0; a panel of alpha 0 removes its whole subtree.
// uiDrawList() does all of this for the renderer and hands it a flat list of what to draw.
//
// Touches. A finger (or the mouse, touch 0) that goes down lands on the topmost thing under
// it that takes touches: a button, a sprite that blocks touches, or an on-screen joystick. On
// a sprite that belongs to a button (the button's own object or anything under it) it lands on
// that button. A finger that lands on a button taps it when it comes up again inside the same
// button; a finger that lands on a joystick presses it, drags its stick while it moves and
// releases it when it lifts. Each finger is followed on its own, so one thumb can hold the
// stick while another taps a button.
//
// Keys and gamepads. The arrow keys, W, A, S, D and the gamepad's d-pad drive every shown
// joystick that no finger holds, as a stick: the first key down presses it, the keys held give
// the deflection it slides out to (over kKeyRampSeconds; a key let go takes its part back at
// once), and the last key up releases it. The gamepad's left stick does the same, as it is
// pushed, and wins over the keys while it is pushed.
//
// A key pressed while a button that lists it in its `keys` is shown presses that button, as a
// tap would: Escape and the gamepad's Start on Pause, Escape and East on a Back button. One
// button per frame, so a key that pauses does not also resume in the same frame.
//
// Focus. While no joystick is shown (the menu, a pause or outcome panel), the arrows, the d-pad
// and the left stick move a focus among the buttons a tap could reach, to the nearest one in
// the pushed direction, and Enter or the gamepad's South button presses the focused one. The
// first push only shows the focus, on the first such button in drawing order; the focus moves
// on to the first button of whatever replaces its own, and a finger going down hides it.
//
// A button under a panel with an input delay (Panel.h) takes no taps and no key presses until
// the panel has been shown for that long; a finger that went down on it too early taps nothing.
//
// A joystick that stops being shown (its object deactivated, as a pause or the end of a level
// does) lets go at once: it is no longer held and its stick goes back to the centre, with no
// release event, since the game has already taken the stick away.
#pragma once

#include <map>
#include <vector>

#include "base/Math.h"
#include "ui/UiRect.h"

namespace rb {

class Button;
class GameObject;
class Input;
class Joystick;
class Label;
class Panel;
class Scene;
class Sprite;

// The on-screen circle of a joystick: its stick's centre and radius in screen pixels.
struct JoystickCircle {
    Vec2 centre{0.0f};
    float radius = 0.0f;
};
JoystickCircle joystickCircle(const Joystick& joystick, const UiScreen& screen);

// The screen the host reported to the input: size, density and safe-area insets.
UiScreen uiScreen(const Input& input);

// A label's line height on `screen` in device pixels: its font size scaled like every other
// size, and never under the smallest legible text (kMinTextCssPx).
float labelFontPx(const Label& label, const UiScreen& screen);

// A finger may go down a little outside the stick's circle and still take it.
inline constexpr float kJoystickGrabFactor = 1.5f;

// The stick deflection for a finger at `fingerPx`: its offset from the centre over the radius,
// right and up positive, kept inside the unit circle.
Vec2 joystickDeflection(const JoystickCircle& circle, Vec2 fingerPx);

// How long a stick key takes to push the stick it holds from the centre to the rim.
inline constexpr float kKeyRampSeconds = 0.25f;

// The deflection the arrow keys and W, A, S, D give; (0, 0) with none held.
Vec2 keyDeflection(const Input& input);
bool anyStickKeyHeld(const Input& input);

// The opacity the panels above leave an object: the product of the alphas of the enabled
// panels on it and on its ancestors, 0 when it is not active in the hierarchy.
float uiOpacity(const GameObject& object);

// One thing for the renderer to draw, in drawing order.
struct UiDrawItem {
    enum class Kind { Sprite, Label, Joystick };
    Kind kind = Kind::Sprite;
    const GameObject* object = nullptr;
    float opacity = 1.0f;  // from the panels above; multiply the element's own colour alpha
    ScreenRect rect;       // the object's whole rectangle

    // Sprite: the component, the part its fill amount draws and the texture coordinates of
    // that part, and whether a finger is down on the button it belongs to.
    const Sprite* sprite = nullptr;
    ScreenRect filledRect;
    Vec2 uvMin{0.0f};
    Vec2 uvMax{1.0f};
    bool pressed = false;
    // For a button's own sprite: it has the focus; it shows a setting, and whether that is on.
    bool focused = false;
    bool showsState = false;
    bool selected = false;

    // Label: the component and its line height in screen pixels (labelFontPx).
    const Label* label = nullptr;
    float fontPx = 0.0f;

    // Joystick: the component, its circle, and where the knob is (the centre moved by the
    // deflection times the radius).
    const Joystick* joystick = nullptr;
    JoystickCircle circle;
    Vec2 knobCentre{0.0f};
};

// What a finger going down at `point` would land on: the topmost button or joystick there.
// Both are null when nothing takes the touch, or a sprite that only blocks (a lock cover, a
// panel's backdrop) lies on top.
struct UiHit {
    Button* button = nullptr;
    Joystick* joystick = nullptr;
};
UiHit hitAt(const Scene& scene, Vec2 point, const UiScreen& screen);

// Everything the interface of `scene` shows on `screen`, bottom first.
std::vector<UiDrawItem> uiDrawList(const Scene& scene, const UiScreen& screen);

// Routes the player's touches and keys to the scene's buttons and joysticks. The engine calls
// dispatch() in the input phase of every frame and sceneChanged() whenever it installs a scene.
class Ui {
public:
    // `realSeconds`: the real time since the previous frame (input delays run while paused).
    void dispatch(Scene& scene, Input& input, float realSeconds);
    // Forgets every finger and key hold: they belonged to the scene that has gone.
    void sceneChanged();

    // The button that has the keyboard and gamepad focus, or null.
    const Button* focusedButton() const { return focused_; }

private:
    // What a finger went down on.
    struct Finger {
        Button* button = nullptr;      // tapped if the finger comes up inside it
        Joystick* joystick = nullptr;  // held while the finger is down
    };

    void fingerDown(Scene& scene, int id, Vec2 position, const UiScreen& screen);
    void fingerMove(int id, Vec2 position, const UiScreen& screen);
    void fingerUp(Scene& scene, int id, Vec2 position, const UiScreen& screen);
    void cancelFinger(int id);
    void letGoOfHiddenJoysticks();
    void driveJoysticksFromKeys(Scene& scene, const Input& input, float realSeconds);
    void showPressedButtons();
    bool heldByFinger(const Joystick* joystick) const;
    void trackDelayedPanels(Scene& scene);
    bool armed(const Button& button) const;
    bool reachable(const Scene& scene, const Button& button, const UiScreen& screen) const;
    bool pressKeyBoundButton(Scene& scene, const Input& input, const UiScreen& screen);
    void moveFocus(Scene& scene, const Input& input, const UiScreen& screen);
    void setFocus(Button* button);
    void pressButton(Button& button);

    double clock_ = 0.0;                         // real seconds since the scene came
    std::map<const Panel*, double> shownSince_;  // delayed panels being shown, and since when
    Button* focused_ = nullptr;
    bool focusShown_ = false;  // the keys or a gamepad are in use, so the focus is shown
    bool stickReady_ = true;   // the stick has come back to rest since it last moved the focus

    std::map<int, Finger> fingers_;
    std::vector<Joystick*> keyHeld_;  // joysticks the keys are holding
    std::vector<Button*> shownPressed_;
    std::vector<Button*> tappedThisFrame_;
};

}  // namespace rb
