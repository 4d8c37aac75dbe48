// The player's input as every host hands it to the game. The desktop window and the browser
// page each turn their own events into these calls and nothing more, so a key, a finger or the
// player stepping away means the same in both.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <utility>

#include "base/Math.h"
#include "ui/Input.h"

namespace rb {

class Engine;

// A key the game reads: its name in the game, and what each host calls it. The desktop names
// keys as the window library does (by the symbol on the key); the browser by
// KeyboardEvent.code (the key's place, whatever the keyboard layout).
struct HostKey {
    const char* game;
    const char* desktop;
    const char* browser;
};

// Every key the game reads.
std::span<const HostKey> hostKeys();
// The game's name for a host's key, or nullptr for a key the game does not read.
const char* gameKeyFromDesktop(const char* desktopName);
const char* gameKeyFromBrowser(const char* browserCode);

// A gamepad button the game reads: its name in the game (the key "Pad" + name, core/Input.h),
// the desktop's name for it (the window library's game-controller name, by the button's place
// on the pad) and its index in the browser's standard gamepad layout.
struct HostPadButton {
    const char* game;
    const char* desktop;
    int browser;
};

std::span<const HostPadButton> hostPadButtons();
const char* gamePadButtonFromDesktop(const char* desktopName);
const char* gamePadButtonFromBrowser(int index);

// A stick within this of its centre reads as resting: worn sticks never quite come back.
inline constexpr float kPadDeadZone = 0.2f;
// A stick's two axes as hosts report them (-1 to 1, right and down positive) as the game reads
// them: up positive, (0, 0) inside the dead zone, and from there out to 1 at the rim.
Vec2 padStickFromAxes(float x, float y);

class HostInput {
public:
    // The mouse is touch 0; fingers get ids from 1 up.
    static constexpr int kMouseTouch = 0;
    // Where a touch released by leaving is lifted: off every screen, so it is never a tap on
    // the button it happened to rest on.
    static constexpr Vec2 kNowhere{-1.0f, -1.0f};

    // `pauseLevel` is called whenever the player steps away.
    HostInput(Input& input, std::function<void()> pauseLevel);
    // The game's own rule for stepping away: pause a level being played.
    explicit HostInput(Engine& engine);

    // The drawing size, how many device pixels make one CSS pixel (a phone's devicePixelRatio,
    // a desktop window's drawable-to-window ratio) and the safe-area insets in device pixels.
    void screenResized(int widthPx, int heightPx, float density = 1.0f, SafeInsets insets = {});

    // Keys, by the game's name (see gameKeyFrom...). `repeat` is the keyboard's own repeat
    // of a held key, which changes nothing. Escape is a key like the others: the interface
    // binds it to Pause and Resume.
    void key(const char* gameName, bool down, bool repeat);

    // The mouse, in pixels: its button is a touch held while down; its movement feeds the
    // pointer axes whether held or not. Up is ignored unless the button is held.
    void mouseDown(Vec2 at);
    void mouseMove(Vec2 at, Vec2 moved);
    void mouseUp(Vec2 at);

    // Touch-screen fingers, as the host identifies them (a device and a finger on it). Each
    // gets the smallest touch id from 1 up that no finger holds; a second down of a finger
    // already down, and moves or lifts of an unknown one, are ignored.
    void fingerDown(std::int64_t device, std::int64_t finger, Vec2 at);
    void fingerMove(std::int64_t device, std::int64_t finger, Vec2 at);
    void fingerUp(std::int64_t device, std::int64_t finger, Vec2 at);

    // A gamepad: its buttons by the game's name (see gamePadButtonFrom...), its left stick as
    // the host's two axes (padStickFromAxes). The stick drives the on-screen joystick the way
    // the keys do; Start, South and East are bound by the interface. padGone() lets go of all
    // of it, for a gamepad unplugged while held.
    void padButton(const char* gameName, bool down);
    void padStick(float x, float y);
    void padGone();

    // The player has stepped away (focus lost, window minimised, page hidden). Everything held
    // (keys, fingers, the gamepad) is let go, since its release would never be seen, and then a
    // level being played pauses.
    void leave();

private:
    using FingerKey = std::pair<std::int64_t, std::int64_t>;

    void touch(int id, TouchPhase phase, Vec2 at);
    int freeFingerId() const;

    Input& input_;
    std::function<void()> pauseLevel_;
    bool mouseHeld_ = false;
    std::map<FingerKey, int> fingers_;  // the host's fingers to the game's touch ids
};

}  // namespace rb
