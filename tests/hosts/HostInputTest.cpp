// The input rules the desktop window and the browser page share: which keys the game hears,
// which touch id each finger gets, and what stepping away lets go of.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "input/HostInput.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

// Each row feeds one physical key's name on each host to that host's lookup, and both must give
// the same game name. The last two rows pass an empty and a null name, which the lookups must
// answer with nullptr like any other key they do not know.
TEST(HostInput, EachHostsKeysReachTheGameByTheGamesNames) {
    const struct {
        const char* desktop;
        const char* browser;
        const char* game;  // nullptr: a key the game does not hear
    } cases[] = {
        {"Up", "ArrowUp", "Up"},
        {"Down", "ArrowDown", "Down"},
        {"Left", "ArrowLeft", "Left"},
        {"Right", "ArrowRight", "Right"},
        {"W", "KeyW", "W"},
        {"A", "KeyA", "A"},
        {"S", "KeyS", "S"},
        {"D", "KeyD", "D"},
        {"Space", "Space", "Space"},
        {"Left Shift", "ShiftLeft", "LeftShift"},
        {"Escape", "Escape", "Escape"},
        {"Return", "Enter", "Enter"},
        {"Keypad Enter", "NumpadEnter", "Enter"},
        {"P", "KeyP", "P"},
        {"Right Shift", "ShiftRight", "RightShift"},
        {"Q", "KeyQ", nullptr},
        {"LeftShift", "Shift", nullptr},  // the game's own name is no host's name for the key
        {"", "", nullptr},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game != nullptr ? c.game : "not heard");
        const char* fromDesktop = gameKeyFromDesktop(c.desktop);
        const char* fromBrowser = gameKeyFromBrowser(c.browser);
        if (c.game == nullptr) {
            EXPECT_EQ(fromDesktop, nullptr) << c.desktop;
            EXPECT_EQ(fromBrowser, nullptr) << c.browser;
        } else {
            // The null check comes first and ends the test at once, so a missing key is reported
            // by its host name. EXPECT_STREQ then compares the text, since equal names from the
            // two lookups need not share an address.
            ASSERT_NE(fromDesktop, nullptr) << c.desktop;
            ASSERT_NE(fromBrowser, nullptr) << c.browser;
            EXPECT_STREQ(fromDesktop, c.game);
            EXPECT_STREQ(fromBrowser, c.game);
        }
    }
}

// A host's input and what reached the game: the touches as "id phase" words, and the pauses.
struct Host {
    // Must stay above `host`: members are built in the order they are declared, and `host` is
    // handed this input as it is built. The pause callback also captures `this`, so a Host must
    // stay where it was made; a copy's callback would count pauses in the original.
    Input input;
    int pauses = 0;
    HostInput host{input, [this] { ++pauses; }};

    // Meant to be called once, after all of a case's steps: beginFrame opens the frame in which
    // the game would see them, and the list then gives the events in order. The space goes only
    // between words, so no touches at all gives an empty string.
    std::string touches() {
        input.beginFrame();
        std::string words;
        for (const TouchEvent& t : input.touches()) {
            if (!words.empty()) words += ' ';
            // The phase's number picks its letter, so this relies on down, move and up being 0, 1
            // and 2: id 1 with phase 2 becomes "1U". Reordering that enum would swap the letters
            // without a compile error.
            words += std::to_string(t.id) + "DMU"[static_cast<int>(t.phase)];
        }
        return words;
    }
};

enum Act { FingerDown, FingerMove, FingerUp, MouseDown, MouseMove, MouseUp, Leave };

// The defaults let mouse and leave steps be written as just {MouseDown} or {Leave}; those steps
// ignore both numbers. A finger is known by device and number together, which is why both are
// here.
struct Step {
    Act act;
    int device = 0;
    int finger = 0;
};

// All of a case's steps fall within one frame, so the expected string is the whole history in
// order. In the second case fingers 10 and 20 take ids 1 and 2, lifting 10 frees 1, and finger 30
// gets 1 rather than 3. When leaving, the mouse's lift comes first even if a finger went down
// before it.
TEST(HostInput, FingersAndTheMouseGetTouchIdsThatLastUntilTheyLift) {
    const struct {
        const char* what;
        std::vector<Step> steps;
        const char* touches;
        int pauses;
    } cases[] = {
        {"fingers count from 1", {{FingerDown, 0, 10}, {FingerDown, 0, 20}}, "1D 2D", 0},
        {"a lifted finger's id goes to the next finger down",
         {{FingerDown, 0, 10}, {FingerDown, 0, 20}, {FingerUp, 0, 10}, {FingerDown, 0, 30}},
         "1D 2D 1U 1D",
         0},
        {"one finger number on two devices is two fingers",
         {{FingerDown, 1, 5}, {FingerDown, 2, 5}, {FingerMove, 2, 5}},
         "1D 2D 2M",
         0},
        {"a second down of a finger already down is no new touch",
         {{FingerDown, 0, 10}, {FingerDown, 0, 10}, {FingerMove, 0, 10}},
         "1D 1M",
         0},
        {"moves and lifts of fingers never down are ignored",
         {{FingerMove, 0, 7},
          {FingerUp, 0, 7},
          {FingerDown, 0, 10},
          {FingerUp, 0, 10},
          {FingerUp, 0, 10}},
         "1D 1U",
         0},
        {"the mouse is touch 0 and no finger takes it",
         {{MouseDown}, {FingerDown, 0, 1}, {MouseMove}, {MouseUp}, {MouseUp}},
         "0D 1D 0M 0U",
         0},
        {"the mouse moving or let go unpressed is no touch", {{MouseMove}, {MouseUp}}, "", 0},
        {"leaving lifts the mouse, then every finger, and pauses",
         {{FingerDown, 0, 1}, {MouseDown}, {FingerDown, 0, 2}, {Leave}},
         "1D 0D 2D 0U 1U 2U",
         1},
        {"after leaving, nothing is held and fingers count from 1 again",
         {{FingerDown, 0, 1},
          {MouseDown},
          {Leave},
          {FingerUp, 0, 1},
          {MouseUp},
          {FingerDown, 0, 2},
          {Leave}},
         "1D 0D 0U 1U 1D 1U",
         2},
    };
    // One point serves for all steps, as only ids, phases and pauses are compared here; where a
    // lift lands is checked in the next test.
    const Vec2 at{100.0f, 200.0f};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new host for each case, because held fingers and the pause count would otherwise carry
        // over and shift the next case's ids.
        Host host;
        for (const Step& s : c.steps) {
            switch (s.act) {
                case FingerDown:
                    host.host.fingerDown(s.device, s.finger, at);
                    break;
                case FingerMove:
                    host.host.fingerMove(s.device, s.finger, at);
                    break;
                case FingerUp:
                    host.host.fingerUp(s.device, s.finger, at);
                    break;
                case MouseDown:
                    host.host.mouseDown(at);
                    break;
                case MouseMove:
                    host.host.mouseMove(at, {1.0f, 0.0f});
                    break;
                case MouseUp:
                    host.host.mouseUp(at);
                    break;
                case Leave:
                    host.host.leave();
                    break;
            }
        }
        EXPECT_EQ(host.touches(), c.touches);
        EXPECT_EQ(host.pauses, c.pauses);
    }
}

TEST(HostInput, LeavingLetsGoOfKeysAndLiftsTouchesWhereNoButtonIs) {
    Host host;
    host.host.key("W", true, false);
    host.host.key("LeftShift", true, false);
    host.host.fingerDown(0, 1, {100.0f, 200.0f});
    host.host.leave();
    host.input.beginFrame();
    EXPECT_FALSE(host.input.keyHeld("W"));
    EXPECT_FALSE(host.input.keyHeld("LeftShift"));
    // The down and the lift made by leaving both arrive in this one frame, so the lift is entry 1.
    // The ASSERT keeps the two lines below from reading past the end of a shorter list.
    ASSERT_EQ(host.input.touches().size(), 2u);
    EXPECT_EQ(host.input.touches()[1].phase, TouchPhase::Up);
    // The lift is not reported at (100, 200), where the finger rested, because a lift over a
    // button would count as pressing it.
    EXPECT_EQ(host.input.touches()[1].position, HostInput::kNowhere);
}

// The second row sends a repeat to a host that saw no first press, and the key must still count as
// held. Escape is in the table because it is the key that pauses a level, yet the host's own pause
// callback must stay silent for it.
TEST(HostInput, KeysOnlyPassOnAndOnlyLeavingPauses) {
    const struct {
        const char* key;
        bool down;
        bool repeat;
        bool held;
    } cases[] = {
        {"Escape", true, false, true},   {"Escape", true, true, true},
        {"Escape", false, false, false}, {"P", true, false, true},
        {"Space", true, false, true},    {nullptr, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.key ? c.key : "unheard") << " down " << c.down
                                        << " repeat " << c.repeat);
        Host host;
        host.host.key(c.key, c.down, c.repeat);
        EXPECT_EQ(host.pauses, 0) << "the interface pauses on a key, not the host";
        // A null name cannot be looked up, so for that row the test is that the call is accepted
        // and causes no pause; its `held` value is not used.
        if (c.key != nullptr) {
            EXPECT_EQ(host.input.keyHeld(c.key), c.held);
        }
    }
}

TEST(HostInput, EachHostsGamepadButtonsReachTheGameByTheGamesNames) {
    const struct {
        const char* desktop;
        int browser;
        const char* game;
    } cases[] = {
        {"a", 0, "South"},        {"b", 1, "East"},       {"x", 2, "West"},
        {"y", 3, "North"},        {"back", 8, "Back"},    {"start", 9, "Start"},
        {"dpup", 12, "Up"},       {"dpdown", 13, "Down"}, {"dpleft", 14, "Left"},
        {"dpright", 15, "Right"}, {"guide", 16, nullptr}, {"leftshoulder", 4, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        const char* fromDesktop = gamePadButtonFromDesktop(c.desktop);
        const char* fromBrowser = gamePadButtonFromBrowser(c.browser);
        if (c.game == nullptr) {
            EXPECT_EQ(fromDesktop, nullptr);
            EXPECT_EQ(fromBrowser, nullptr);
            // A button the game does not hear has no name to press, so the row ends here.
            continue;
        }
        ASSERT_NE(fromDesktop, nullptr);
        ASSERT_NE(fromBrowser, nullptr);
        EXPECT_STREQ(fromDesktop, c.game);
        EXPECT_STREQ(fromBrowser, c.game);
        Host host;
        host.host.padButton(fromDesktop, true);
        // Pad buttons are read through the same held-key query as the keyboard, under a "Pad"
        // prefix: desktop "a" and browser button 0 both give "South", which is then held as
        // "PadSouth". The prefix keeps the pad's "Up" apart from the arrow key "Up".
        EXPECT_TRUE(host.input.keyHeld(std::string("Pad") + c.game));
    }
}

// The figures fit a dead zone of 0.2 with the rest stretched over the full range: 0.6 gives (0.6 -
// 0.2) / 0.8 = 0.5, so the stick does not jump at the zone's edge. Past the rim is cut to 1. A NaN
// on one axis zeroes both, even though the other reads 0.5.
TEST(HostInput, TheStickRestsInsideItsDeadZoneAndReadsUpPositive) {
    const struct {
        const char* name;
        float x, y;  // as hosts report them: right and down positive
        float gameX, gameY;
    } cases[] = {
        {"resting", 0.0f, 0.0f, 0.0f, 0.0f},
        {"worn, a little off centre", 0.1f, -0.15f, 0.0f, 0.0f},
        {"pushed fully up", 0.0f, -1.0f, 0.0f, 1.0f},
        {"half way right", 0.6f, 0.0f, 0.5f, 0.0f},
        {"past the rim", 3.0f, 0.0f, 1.0f, 0.0f},
        {"a broken reading", std::nanf(""), 0.5f, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec2 stick = padStickFromAxes(c.x, c.y);
        // The tolerance absorbs float rounding in the rescaling. A NaN result would still fail, as
        // it is near nothing.
        EXPECT_NEAR(stick.x, c.gameX, 1e-4f);
        EXPECT_NEAR(stick.y, c.gameY, 1e-4f);
    }
}

TEST(HostInput, LeavingOrUnpluggingLetsGoOfTheGamepad) {
    for (const bool unplugged : {true, false}) {
        SCOPED_TRACE(unplugged ? "unplugged" : "left");
        Host host;
        host.host.padButton("South", true);
        host.host.padStick(0.0f, -1.0f);
        // Shows that the button really was held, so that finding it released below means
        // something.
        ASSERT_TRUE(host.input.keyHeld("PadSouth"));
        if (unplugged) {
            host.host.padGone();
        } else {
            host.host.leave();
        }
        EXPECT_FALSE(host.input.keyHeld("PadSouth"));
        EXPECT_EQ(host.input.padStick(), Vec2(0.0f));
        // Both ways let go of the button and the stick, but only leaving calls the pause callback;
        // unplugging a pad does not.
        EXPECT_EQ(host.pauses, unplugged ? 0 : 1);
    }
}

// The real menu: a finger resting on a button when the window loses focus does not press it,
// while the same finger lifted there does.
TEST(HostInput, AFingerOnAButtonWhenThePlayerLeavesIsNoTap) {
    for (const bool leaves : {true, false}) {
        SCOPED_TRACE(leaves ? "leaves" : "lifts");
        test::RunnerFixture game;
        game(R"({"do":"load","scene":0})");
        game(R"({"do":"frames","n":5})");
        const nlohmann::json centre =
            game(R"({"do":"rect","object":"ConsentAcceptButton"})")["centre"];
        const Vec2 at{centre[0].get<float>(), centre[1].get<float>()};
        HostInput host(game.game->engine());
        host.fingerDown(0, 7, at);
        // The game must see the finger resting on the button for some frames before it goes, so
        // that both runs differ only in how the touch ends.
        game(R"({"do":"frames","n":2})");
        if (leaves) {
            host.leave();
        } else {
            host.fingerUp(0, 7, at);
        }
        game(R"({"do":"frames","n":2})");
        // Accepting consent stores this setting, so it tells whether the button was pressed: still
        // null after leaving, written after an ordinary lift.
        EXPECT_EQ(game(R"({"do":"pref","key":"GDPR"})").is_null(), leaves);
    }
}

// Escape from the window or the page, through the game's frames: once pauses the level through
// its own pause button, twice resumes it.
TEST(HostInput, EscapeInALevelTogglesThePauseThroughItsOwnButtons) {
    test::RunnerFixture game;
    game(R"({"do":"load","scene":1})");
    game.seconds(0.5);
    HostInput host(game.game->engine());
    // Both passes act on the same running level, so their order matters: the first Escape must
    // pause it and the second, starting from that pause, must resume it.
    for (const bool paused : {true, false}) {
        host.key(gameKeyFromBrowser("Escape"), true, false);
        game.frames(1);
        // The release gets a frame of its own, so the next pass begins with a fresh press rather
        // than a key still held. Frames go on handling input at time scale 0, or the second Escape
        // could not resume the level.
        host.key(gameKeyFromBrowser("Escape"), false, false);
        game.frames(1);
        EXPECT_EQ(game.game->engine().timeScale(), paused ? 0.0f : 1.0f);
        EXPECT_EQ(game.alpha("PausedPanel"), paused ? 1.0 : 0.0);
    }
}

}  // namespace
}  // namespace rb
