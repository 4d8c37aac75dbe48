// What the player does, as the host saw it since the previous frame: touches (a mouse is
// touch 0), keys held and pressed, and the engine's own pointer axes. The desktop window, the
// browser page and the scenario runner all fill this in the same way, in screen pixels.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/Math.h"

namespace rb {

// Device pixels kept clear at each edge of the screen: the notch, the rounded corners, the home
// indicator.
struct SafeInsets {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    bool operator==(const SafeInsets& other) const = default;
};

enum class TouchPhase { Down, Move, Up };

struct TouchEvent {
    int id = 0;
    TouchPhase phase = TouchPhase::Down;
    Vec2 position{0.0f};  // pixels, origin top left
};

// Key names as the game uses them: "Up", "Down", "Left", "Right", "W", "A", "S", "D", "Space",
// "LeftShift", "RightShift", "Escape", "Enter", "P". A gamepad's buttons are keys too, named "Pad"
// and the button: "PadSouth", "PadEast", "PadWest", "PadNorth", "PadStart", "PadBack", and the
// d-pad "PadUp", "PadDown", "PadLeft", "PadRight". Its left stick is an axis pair of its own.
class Input {
public:
    // Host side.
    void setScreenSize(int width, int height);
    // Device pixels per CSS pixel (1 when the host cannot tell), and the device pixels kept
    // clear at each edge (notch, rounded corners): the interface sizes thumbs and text by them.
    void setDensity(float devicePixelsPerCssPixel);
    void setSafeInsets(const SafeInsets& insets) { insets_ = insets; }
    void pushTouch(const TouchEvent& event);
    void setKey(const std::string& key, bool held);
    void addPointerMotion(Vec2 pixels);
    // The gamepad's left stick, each axis -1 to 1, right and up positive; the host leaves out
    // its dead zone, so a resting stick reads (0, 0).
    void setPadStick(Vec2 stick);
    // The longest vibration the game asked for since the last call, in milliseconds; 0 for
    // none. A host that can shake the device (a phone, a gamepad) does so for that long.
    int takeVibration();
    // The player stepped away (the window lost focus, the page was hidden) since the last
    // frame; the host pauses the level itself, and a recorded run keeps the moment.
    void stepAway() { steppedAway_ = true; }
    // Called by the engine at the start of each frame: moves this frame's events in.
    void beginFrame();
    // Whether the program may close itself at the player's word: a desktop window can, a
    // browser page cannot (the browser closes it). False until the host says so.
    void setHostCanQuit(bool canQuit) { hostCanQuit_ = canQuit; }
    // Whether the player asked to quit; the host closes the game once it sees it.
    bool quitRequested() const { return quitRequested_; }

    // What the next frame will take in, as a run records it: the touches and key presses
    // waiting, the pointer motion waiting, the keys held, and whether the player stepped away.
    const std::vector<TouchEvent>& queuedTouches() const { return queuedTouches_; }
    const std::set<std::string>& pressedSinceFrame() const { return pressedSinceFrame_; }
    Vec2 queuedMotion() const { return queuedMotion_; }
    const std::set<std::string>& heldKeys() const { return held_; }
    bool steppedAway() const { return steppedAway_; }
    // Playing a run back: a recorded frame's input in place of whatever was waiting.
    void playBack(std::vector<TouchEvent> touches, std::set<std::string> pressed,
                  std::set<std::string> held, Vec2 motion, Vec2 padStick);

    // Game side.
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    float density() const { return density_; }
    const SafeInsets& safeInsets() const { return insets_; }
    const std::vector<TouchEvent>& touches() const { return frameTouches_; }
    bool keyHeld(const std::string& key) const { return held_.contains(key); }
    bool keyDown(const std::string& key) const { return downThisFrame_.contains(key); }
    Vec2 padStick() const { return padStick_; }
    // The engine's own pointer axes ("Mouse X", "Mouse Y"): pointer movement this frame, in
    // units of a twentieth of the screen height; 0 for any other name.
    float pointerAxis(const std::string& name) const;
    // Named axes of the on-screen controls ("Mouse X", "Mouse Y" from a drag area), supplied
    // afresh in every frame's updates; a name that no control supplies reads 0.
    void setOnScreenAxis(const std::string& name, float value) { onScreenAxes_[name] = value; }
    float onScreenAxis(const std::string& name) const;
    // Asks the host for a short buzz of the device, where it has one.
    void requestVibration(int milliseconds);
    bool hostCanQuit() const { return hostCanQuit_; }
    // Asks the host to close the game; nothing happens where it cannot.
    void requestQuit() { quitRequested_ = hostCanQuit_; }

private:
    int width_ = 1280;
    int height_ = 720;
    float density_ = 1.0f;
    SafeInsets insets_;
    std::vector<TouchEvent> queuedTouches_;
    std::vector<TouchEvent> frameTouches_;
    std::set<std::string> held_;
    std::set<std::string> pressedSinceFrame_;
    std::set<std::string> downThisFrame_;
    Vec2 queuedMotion_{0.0f};
    Vec2 frameMotion_{0.0f};
    Vec2 padStick_{0.0f};
    std::map<std::string, float> onScreenAxes_;
    int vibrationMs_ = 0;
    bool steppedAway_ = false;
    bool hostCanQuit_ = false;
    bool quitRequested_ = false;
};

}  // namespace rb
