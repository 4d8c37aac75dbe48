/*
 * Host events become the game's own key names, touch ids and stick values here, and go straight
 * into the shared Input. The name lookups scan two constant tables; their nullptr for an unread
 * key can be passed on as it is, because key() and padButton() drop it. Mouse and fingers meet in
 * touch(), which rounds positions. mouseHeld_ and fingers_ remember what is down, so a move or
 * lift without its down sends no touch, and leave() knows which touches to lift.
 */
#include "input/HostInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "hub/Engine.h"
#include "input/HostRules.h"

namespace rb {
namespace {

// Two rows share the game name Enter, so the main and keypad keys drive one game key, and a caller
// listing game names from here meets it twice.
constexpr std::array<HostKey, 15> kKeys = {{
    {"Up", "Up", "ArrowUp"},
    {"Down", "Down", "ArrowDown"},
    {"Left", "Left", "ArrowLeft"},
    {"Right", "Right", "ArrowRight"},
    {"W", "W", "KeyW"},
    {"A", "A", "KeyA"},
    {"S", "S", "KeyS"},
    {"D", "D", "KeyD"},
    {"Space", "Space", "Space"},
    {"LeftShift", "Left Shift", "ShiftLeft"},
    {"RightShift", "Right Shift", "ShiftRight"},
    {"Escape", "Escape", "Escape"},
    {"Enter", "Return", "Enter"},
    {"Enter", "Keypad Enter", "NumpadEnter"},
    {"P", "P", "KeyP"},
}};

// The browser indices have gaps (4 to 7, 10 and 11), so they are matched by value and are not
// positions in this array: index 8 is the fifth row.
constexpr std::array<HostPadButton, 10> kPadButtons = {{
    {"South", "a", 0},
    {"East", "b", 1},
    {"West", "x", 2},
    {"North", "y", 3},
    {"Back", "back", 8},
    {"Start", "start", 9},
    {"Up", "dpup", 12},
    {"Down", "dpdown", 13},
    {"Left", "dpleft", 14},
    {"Right", "dpright", 15},
}};

std::string padKey(const char* gameName) { return std::string("Pad") + gameName; }

// Places and movements reach the game in quarter pixels and the stick in 256ths of its reach:
// finer than any finger or thumb, and what lets a recorded run keep a frame's touch in a byte or
// two (replay/RunFrames.h).
Vec2 inQuarterPixels(Vec2 v) { return glm::round(v * 4.0f) / 4.0f; }
// 0.3 becomes 77/256, about 0.3008, while 0 and 1 stay exact, so rest and full reach survive the
// rounding.
Vec2 inStickSteps(Vec2 v) { return glm::round(v * 256.0f) / 256.0f; }

// The column is a pointer to a HostKey member, so one scan serves both hosts; the match is exact,
// case included.
template <typename Column>
const char* gameKey(const char* hostName, Column column) {
    if (hostName == nullptr) return nullptr;
    for (const HostKey& key : kKeys) {
        if (std::strcmp(key.*column, hostName) == 0) return key.game;
    }
    return nullptr;
}

}  // namespace

std::span<const HostKey> hostKeys() { return kKeys; }

std::span<const HostPadButton> hostPadButtons() { return kPadButtons; }

const char* gamePadButtonFromDesktop(const char* desktopName) {
    if (desktopName == nullptr) return nullptr;
    for (const HostPadButton& button : kPadButtons) {
        if (std::strcmp(button.desktop, desktopName) == 0) return button.game;
    }
    return nullptr;
}

const char* gamePadButtonFromBrowser(int index) {
    for (const HostPadButton& button : kPadButtons) {
        if (button.browser == index) return button.game;
    }
    return nullptr;
}

Vec2 padStickFromAxes(float x, float y) {
    // NaN compares false, so it would pass both the clamp and the dead-zone test below.
    if (!std::isfinite(x) || !std::isfinite(y)) return Vec2(0.0f);
    Vec2 stick(std::clamp(x, -1.0f, 1.0f), -std::clamp(y, -1.0f, 1.0f));
    const float length = glm::length(stick);
    if (length <= kPadDeadZone) return Vec2(0.0f);
    // An axis pair (0.6, 0) has length 0.6 and reach 0.4 / 0.8 = 0.5. A corner (1, 1) has length
    // 1.41, and the cap brings it back to 1.
    const float reach = std::min((length - kPadDeadZone) / (1.0f - kPadDeadZone), 1.0f);
    return stick * (reach / length);
}

const char* gameKeyFromDesktop(const char* desktopName) {
    return gameKey(desktopName, &HostKey::desktop);
}

const char* gameKeyFromBrowser(const char* browserCode) {
    return gameKey(browserCode, &HostKey::browser);
}

HostInput::HostInput(Input& input, std::function<void()> pauseLevel)
    : input_(input), pauseLevel_(std::move(pauseLevel)) {}

// The lambda holds the engine by reference, so the engine must outlive this object.
HostInput::HostInput(Engine& engine)
    : HostInput(engine.input(), [&engine] { pauseLevelIfPlaying(engine); }) {}

void HostInput::screenResized(int widthPx, int heightPx, float density, SafeInsets insets) {
    input_.setScreenSize(widthPx, heightPx);
    input_.setDensity(density);
    input_.setSafeInsets(insets);
}

void HostInput::key(const char* gameName, bool down, bool repeat) {
    if (gameName == nullptr) return;
    input_.setKey(gameName, down);
}

void HostInput::padButton(const char* gameName, bool down) {
    if (gameName == nullptr) return;
    input_.setKey(padKey(gameName), down);
}

void HostInput::padStick(float x, float y) {
    input_.setPadStick(inStickSteps(padStickFromAxes(x, y)));
}

void HostInput::padGone() {
    // Held pad buttons are not recorded here, so each one in the table is released, held or not.
    for (const HostPadButton& button : kPadButtons) input_.setKey(padKey(button.game), false);
    input_.setPadStick(Vec2(0.0f));
}

void HostInput::mouseDown(Vec2 at) {
    mouseHeld_ = true;
    touch(kMouseTouch, TouchPhase::Down, at);
}

void HostInput::mouseMove(Vec2 at, Vec2 moved) {
    input_.addPointerMotion(inQuarterPixels(moved));
    if (mouseHeld_) touch(kMouseTouch, TouchPhase::Move, at);
}

void HostInput::mouseUp(Vec2 at) {
    if (!mouseHeld_) return;
    mouseHeld_ = false;
    touch(kMouseTouch, TouchPhase::Up, at);
}

void HostInput::fingerDown(std::int64_t device, std::int64_t finger, Vec2 at) {
    const FingerKey key{device, finger};
    // A second id under the same key would replace the first, whose touch could then never be
    // lifted.
    if (fingers_.contains(key)) return;
    const int id = freeFingerId();
    fingers_[key] = id;
    touch(id, TouchPhase::Down, at);
}

void HostInput::fingerMove(std::int64_t device, std::int64_t finger, Vec2 at) {
    const auto known = fingers_.find(FingerKey{device, finger});
    if (known != fingers_.end()) touch(known->second, TouchPhase::Move, at);
}

void HostInput::fingerUp(std::int64_t device, std::int64_t finger, Vec2 at) {
    const auto known = fingers_.find(FingerKey{device, finger});
    if (known == fingers_.end()) return;
    // The id is read from the map entry, so the lift goes out before the erase, which frees that
    // id for the next finger.
    touch(known->second, TouchPhase::Up, at);
    fingers_.erase(known);
}

void HostInput::leave() {
    for (const HostKey& key : kKeys) input_.setKey(key.game, false);
    padGone();
    mouseUp(kNowhere);
    // Sent directly, since fingerUp() would erase from the map this loop walks.
    for (const auto& [key, id] : fingers_) touch(id, TouchPhase::Up, kNowhere);
    fingers_.clear();
    input_.stepAway();
    pauseLevel_();
}

void HostInput::touch(int id, TouchPhase phase, Vec2 at) {
    input_.pushTouch(TouchEvent{.id = id, .phase = phase, .position = inQuarterPixels(at)});
}

int HostInput::freeFingerId() const {
    const auto held = [this](int id) {
        for (const auto& [key, known] : fingers_) {
            if (known == id) return true;
        }
        return false;
    };
    // With ids 1 and 3 held this returns 2; with n fingers down it stops at n + 1 at the latest.
    int id = kMouseTouch + 1;
    while (held(id)) ++id;
    return id;
}

}  // namespace rb
