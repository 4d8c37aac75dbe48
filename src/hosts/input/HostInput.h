// The player's input as every host hands it to the game. The desktop window and the browser
// page each turn their own events into these calls and nothing more, so a key, a finger or the
// player stepping away means the same in both.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <utility>

#include "core/Input.h"
#include "core/Math.h"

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

class HostInput {
public:
    // The mouse is touch 0; fingers get ids from 1 up.
    static constexpr int kMouseTouch = 0;
    // Where a touch released by leaving is lifted: off every screen, so it is never a tap on
    // the button it happened to rest on.
    static constexpr Vec2 kNowhere{-1.0f, -1.0f};

    // `pauseLevel` is called whenever the player steps away or presses Escape.
    HostInput(Input& input, std::function<void()> pauseLevel);
    // The game's own rule for stepping away: pause a level being played.
    explicit HostInput(Engine& engine);

    void screenResized(int widthPx, int heightPx);

    // Keys, by the game's name (see gameKeyFrom...). `repeat` is the keyboard's own repeat
    // of a held key. Escape going down (not a repeat) also pauses.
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

    // A gamepad's stick and buttons join here: fed by each host, and let go of in leave() like
    // the keys and fingers.

    // The player has stepped away (focus lost, window minimised, page hidden). Everything held
    // is let go, since its release would never be seen, and then a level being played pauses.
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
