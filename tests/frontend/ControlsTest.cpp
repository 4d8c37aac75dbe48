// The controls a player brings from other games: Escape, P and a gamepad's Start pause and
// resume; the outcome panels' buttons stand clear of everything tapped before them and wait a
// moment before they take a tap; Mute and Sound show which is on; the menus and panels go by
// keys and by gamepad. All of it through the runner's key, pad, tap and touch commands, the
// path a window's input takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "support/RunnerFixture.h"
#include "ui/Ui.h"

namespace rb {
namespace {

using nlohmann::json;
using test::RunnerFixture;

// The command only changes the key's state: the key stays down over the frames that follow until a
// second call with held false. The name goes into the JSON unescaped, so it must hold no quote or
// backslash.
void key(RunnerFixture& run, const std::string& name, bool held) {
    run(R"({"do":"key","key":")" + name + R"(","held":)" + (held ? "true" : "false") + "}");
}

// Takes the button's name without the "Pad" that press() uses to tell pads from keys: "PadStart"
// arrives here as "Start".
void pad(RunnerFixture& run, const std::string& button, bool held) {
    run(R"({"do":"pad","button":")" + button + R"(","held":)" + (held ? "true" : "false") + "}");
}

// Both axes are sent together and stay as set, so a test has to send 0, 0 to let the stick go.
// Positive y is up, positive x right.
void stick(RunnerFixture& run, double x, double y) {
    run(R"({"do":"pad","stick":[)" + std::to_string(x) + "," + std::to_string(y) + "]}");
}

// A key or a pad button pressed and let go, a frame for each.
void press(RunnerFixture& run, const std::string& name) {
    // True only when the name begins with "Pad": "PadSouth" goes to the gamepad as "South", while
    // "P" and "Escape" go to the keyboard whole.
    const bool onPad = name.rfind("Pad", 0) == 0;
    if (onPad) {
        pad(run, name.substr(3), true);
    } else {
        key(run, name, true);
    }
    // One frame runs with the button down and one with it up, so a second press() of the same name
    // is a new press and not a longer hold. Callers can check the outcome at once.
    run.frames(1);
    if (onPad) {
        pad(run, name.substr(3), false);
    } else {
        key(run, name, false);
    }
    run.frames(1);
}

// The state is asked for anew at each call. A paused level reads 0, a running one 1.
double timeScale(RunnerFixture& run) { return run(R"({"do":"state"})")["timeScale"].get<double>(); }
int sceneIndex(RunnerFixture& run) { return run(R"({"do":"state"})")["scene"].get<int>(); }

// Null while no focus is shown, otherwise the name of the focused object, which is why tests
// compare it with plain strings.
json focus(RunnerFixture& run) { return run(R"({"do":"focus"})"); }

// Takes a point as the [x, y] array that centreOf() returns; dump() writes the numbers back in
// full, with no rounding to six decimals.
void tapAt(RunnerFixture& run, const json& at) {
    run(R"({"do":"tap","x":)" + at[0].dump() + R"(,"y":)" + at[1].dump() + "}");
}

// Asks the runner where the object lies now, so tests hold no coordinates of their own and work at
// whatever screen size is set.
json centreOf(RunnerFixture& run, const std::string& object) {
    return run(R"({"do":"rect","object":")" + object + "\"}")["centre"];
}

// Plays level 1 to its won panel and returns once the panel has just come up.
void winLevelOne(RunnerFixture& run) {
    run(R"({"do":"load","scene":1})");
    // With no enemies left to beat, the level counts as won without being played.
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    // The panel takes some frames to come up. The limit of 400 turns a panel that never does into
    // a failed check below instead of an endless loop, and stopping at the first frame with alpha
    // 1 gives callers a known moment to time from.
    for (int frame = 0; frame < 400 && run.alpha("LaveledSuccess") != 1.0; ++frame) run.frames(1);
    ASSERT_EQ(run.alpha("LaveledSuccess"), 1.0);
}

// Each name gets a fresh runner, so no pause or setting carries over. The same button has to do
// both halves: the first press swaps the panels and stops time, the second puts back the panels,
// the time scale and the joystick.
TEST(Controls, EscapePAndStartPauseAndResumeTheLevel) {
    for (const char* name : {"Escape", "P", "PadStart"}) {
        SCOPED_TRACE(name);
        RunnerFixture run;
        run(R"({"do":"load","scene":1})");
        press(run, name);
        EXPECT_EQ(run.alpha("PausedPanel"), 1.0);
        EXPECT_EQ(run.alpha("GamePlayPanel"), 0.0);
        EXPECT_EQ(timeScale(run), 0.0);
        press(run, name);
        EXPECT_EQ(run.alpha("PausedPanel"), 0.0);
        EXPECT_EQ(run.alpha("GamePlayPanel"), 1.0);
        EXPECT_EQ(timeScale(run), 1.0);
        EXPECT_TRUE(run(R"({"do":"active","object":"Joystick"})").get<bool>());
    }
}

TEST(Controls, HoldingThePauseKeyDoesNotFlickerAndTheMenuIgnoresIt) {
    RunnerFixture run;
    run(R"({"do":"load","scene":1})");
    key(run, "Escape", true);
    // A pause that toggled on every frame of the hold would have switched 30 times here, an even
    // number, and ended unpaused with alpha 0.
    run.frames(30);
    EXPECT_EQ(run.alpha("PausedPanel"), 1.0) << "one press, one pause";
    key(run, "Escape", false);
    // Letting go must not count as another press, which would resume the level.
    run.frames(1);
    EXPECT_EQ(run.alpha("PausedPanel"), 1.0);

    // After the win, Escape is a way back, and only once the panel takes input.
    winLevelOne(run);
    // This press takes two frames, well inside the panel's wait, so it must be dropped and not
    // kept for later: the scene is still level 1.
    press(run, "Escape");
    EXPECT_EQ(sceneIndex(run), 1) << "the won panel has only just come up";
    // Half a second outlasts the wait, which the touch cases further down place between 0.3 and
    // 0.45 seconds.
    run.seconds(0.5);
    press(run, "Escape");
    EXPECT_EQ(sceneIndex(run), 0);
}

// Guards against a tap meant for a play or pause button landing on an outcome button that appears
// under the finger. The level is only loaded, neither paused nor won, so the rectangles are
// compared whether or not their panels are up.
TEST(Controls, OutcomeButtonsStandWhereNoEarlierButtonWasOnAnyScreen) {
    const std::vector<std::string> earlier = {
        "PauseButton",        "SoundOffButton",       "SoundOnButton",      "NitroButton",
        "PausedResumeButton", "PausedMainMenuButton", "PausedRestartButton"};
    const std::vector<std::string> outcome = {"FailedRestartButton", "FailedMainMenuButton",
                                              "SuccessNextButton", "SuccessMainMenuButton",
                                              "SuccessRateButton"};
    // Width, then height: two landscape and two portrait shapes, since a layout that keeps clear
    // on one may crowd on another.
    const std::pair<int, int> screens[] = {{1280, 720}, {720, 1280}, {2400, 1080}, {390, 844}};
    for (const auto& [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        RunnerFixture run;
        // The size is set before any rectangle is read, because all the boxes and the stick's
        // circle must come from the same layout.
        run(R"({"do":"screen","w":)" + std::to_string(w) + R"(,"h":)" + std::to_string(h) + "}");
        run(R"({"do":"load","scene":1})");
        struct Box {
            std::string name;
            double x0, y0, x1, y1;
        };
        const auto box = [&](const std::string& name) {
            const json r = run(R"({"do":"rect","object":")" + name + "\"}");
            return Box{name, r["min"][0].get<double>(), r["min"][1].get<double>(),
                       r["max"][0].get<double>(), r["max"][1].get<double>()};
        };
        std::vector<Box> before;
        for (const std::string& name : earlier) before.push_back(box(name));
        // The stick, where a thumb takes it (a little beyond its circle).
        const json stick = run(R"({"do":"rect","object":"Joystick"})");
        const double cx = stick["centre"][0].get<double>(), cy = stick["centre"][1].get<double>();
        // The area that takes a thumb is wider than the drawn circle, so the factor from the
        // interface code is used here and the test follows if it changes.
        const double grab = stick["radius"].get<double>() * kJoystickGrabFactor;
        for (const std::string& name : outcome) {
            const Box b = box(name);
            for (const Box& a : before) {
                // Two boxes overlap only if they do so on both axes. The comparisons are strict,
                // so touching edges pass: a box ending at x = 100 and one starting at 100 share no
                // area.
                const bool overlap = b.x0 < a.x1 && a.x0 < b.x1 && b.y0 < a.y1 && a.y0 < b.y1;
                EXPECT_FALSE(overlap) << name << " lies over " << a.name;
            }
            // Clamping the stick's centre to the box gives the box's nearest point to it. With the
            // centre at (100, 100) and a box from (200, 0) to (300, 50) that is (200, 50), about
            // 112 away. A centre inside the box gives 0 and fails.
            const double nx = std::clamp(cx, b.x0, b.x1), ny = std::clamp(cy, b.y0, b.y1);
            EXPECT_GT(std::hypot(nx - cx, ny - cy), grab) << name << " lies over the stick";
        }
    }
}

TEST(Controls, TheOutcomeButtonsTakeNoTapForTheirFirstMoments) {
    struct Case {
        const char* name;
        double downAfter;  // seconds of real time after the panel came up
        double upAfter;
        bool leadsOn;
    };
    // The third case shows that the moment the finger goes down decides: it lifts at 0.6 s, when a
    // fresh tap would count, yet leads nowhere. The second and fourth bracket the wait between 0.3
    // and 0.45 s.
    const Case cases[] = {
        {"a tap at once", 0.0, 0.0, false},
        {"a tap at 0.3 s", 0.3, 0.3, false},
        {"a finger down at 0.2 s, up at 0.6 s", 0.2, 0.6, false},
        {"a tap at 0.45 s", 0.45, 0.45, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerFixture run;
        winLevelOne(run);
        const json at = centreOf(run, "SuccessNextButton");
        const std::string x = at[0].dump(), y = at[1].dump();
        // The first case skips this, so its finger goes down with no frame between it and the
        // panel's arrival.
        if (c.downAfter > 0.0) run.seconds(c.downAfter);
        run(R"({"do":"touch","phase":"down","x":)" + x + R"(,"y":)" + y + "}");
        // For a held finger, one frame takes in the touch before the rest of the time passes. In
        // the other cases down and up are sent with no frame between, and the frame after them
        // handles both.
        if (c.upAfter > c.downAfter) {
            run.frames(1);
            run.seconds(c.upAfter - c.downAfter);
        }
        run(R"({"do":"touch","phase":"up","x":)" + x + R"(,"y":)" + y + "}");
        run.frames(1);
        // Scene 2 is the next level, reached only if the tap was taken; otherwise level 1 is still
        // loaded.
        EXPECT_EQ(sceneIndex(run), c.leadsOn ? 2 : 1);
    }
}

TEST(Controls, MuteAndSoundShowWhichIsOn) {
    RunnerFixture run;
    run(R"({"do":"load","scene":1})");
    // Reads the button's selected field instead of the sound itself, since what the player is
    // shown is under test. Exactly one of the two buttons should be lit after each change.
    const auto lit = [&](const std::string& button) {
        return run(R"({"do":"get","object":")" + button +
                   R"(","component":"Button","field":"selected"})")
            .get<bool>();
    };
    EXPECT_TRUE(lit("SoundOnButton"));
    EXPECT_FALSE(lit("SoundOffButton"));
    tapAt(run, centreOf(run, "SoundOffButton"));
    run.frames(1);
    EXPECT_TRUE(lit("SoundOffButton"));
    EXPECT_FALSE(lit("SoundOnButton"));
    tapAt(run, centreOf(run, "SoundOnButton"));
    run.frames(1);
    EXPECT_TRUE(lit("SoundOnButton"));
    // A pause mutes and a resume unmutes: the buttons follow, however the sound changed.
    press(run, "Escape");
    EXPECT_TRUE(lit("SoundOffButton"));
    press(run, "Escape");
    EXPECT_TRUE(lit("SoundOnButton"));
    EXPECT_FALSE(lit("SoundOffButton"));
}

// The menu walked with each way of moving and pressing: a keyboard, a d-pad, a gamepad's stick.
TEST(Controls, TheMenuIsDrivenByKeysAndByAGamepad) {
    // One way of driving the menu. push makes a single move and returns to rest; press and back
    // are names for the press() helper, so they carry "Pad" where a gamepad is meant.
    struct Driver {
        const char* name;
        std::function<void(RunnerFixture&, const char*)> push;  // "Up", "Down", "Left", "Right"
        const char* press;
        const char* back;
    };
    const auto keys = [](RunnerFixture& run, const char* direction) { press(run, direction); };
    const auto dpad = [](RunnerFixture& run, const char* direction) {
        press(run, std::string("Pad") + direction);
    };
    const auto leftStick = [](RunnerFixture& run, const char* direction) {
        const std::string d = direction;
        // Turns a direction into axes: "Left" gives (-1, 0), "Up" gives (0, 1). The return to the
        // centre, with a frame of its own, makes the next push a new move.
        stick(run, d == "Left" ? -1 : d == "Right" ? 1 : 0, d == "Up" ? 1 : d == "Down" ? -1 : 0);
        run.frames(1);
        stick(run, 0, 0);
        run.frames(1);
    };
    const Driver drivers[] = {
        {"keyboard", keys, "Enter", "Escape"},
        {"d-pad", dpad, "PadSouth", "PadEast"},
        {"left stick", leftStick, "PadSouth", "PadEast"},
    };
    for (const Driver& d : drivers) {
        SCOPED_TRACE(d.name);
        RunnerFixture run;
        // The preference is stored before scene 0 loads, so the menu comes up with it already in
        // place.
        run(R"({"do":"setpref","key":"GDPR","value":1})");
        run(R"({"do":"load","scene":0})");
        EXPECT_TRUE(focus(run).is_null()) << "no focus until the keys or a pad are used";

        d.push(run, "Down");
        EXPECT_EQ(focus(run), "PlayButton") << "the first push shows the focus";
        d.push(run, "Down");
        EXPECT_EQ(focus(run), "PromotedReefButton") << "the nearest button below Play";
        d.push(run, "Left");
        EXPECT_EQ(focus(run), "PromotedDeltaButton");
        d.push(run, "Right");
        EXPECT_EQ(focus(run), "PromotedReefButton");
        d.push(run, "Up");
        EXPECT_EQ(focus(run), "PlayButton");

        press(run, d.press);
        EXPECT_EQ(run.alpha("ModesSelectionPanel"), 1.0);
        EXPECT_EQ(focus(run), "BrownModeButton") << "the focus goes on to the new panel";
        d.push(run, "Right");
        EXPECT_EQ(focus(run), "BlueModeButtonLOCK") << "the locked variant is what a tap reaches";
        // Back from the locked mode to BrownModeButton, so that the press that follows opens the
        // Brown levels.
        d.push(run, "Left");
        press(run, d.press);
        EXPECT_EQ(run.alpha("BrownLevelSelectionPanelPanel"), 1.0);
        EXPECT_EQ(focus(run), "BrownLevel1Button");
        d.push(run, "Right");
        EXPECT_EQ(focus(run), "BrownLevel2Cover") << "level 2 is covered: its cover takes it";
        press(run, d.press);
        EXPECT_EQ(run(R"({"do":"state"})")["notice"], "Win Brown level 1 to unlock level 2.");
        EXPECT_EQ(run.alpha("BrownLevelSelectionPanelPanel"), 1.0) << "and opens nothing";
        d.push(run, "Left");
        EXPECT_EQ(focus(run), "BrownLevel1Button");

        // Back climbs one panel at a time: from the levels to the modes, then from the modes to
        // the main menu.
        press(run, d.back);
        EXPECT_EQ(run.alpha("ModesSelectionPanel"), 1.0);
        press(run, d.back);
        EXPECT_EQ(run.alpha("MainMenuPanel"), 1.0);

        // A finger hides the focus again.
        run(R"({"do":"touch","phase":"down","x":5,"y":5})");
        run(R"({"do":"touch","phase":"up","x":5,"y":5})");
        run.frames(1);
        EXPECT_TRUE(focus(run).is_null());
    }
}

TEST(Controls, ThePausePanelGoesByKeysWhileTheStickKeysSteerInPlay) {
    RunnerFixture run;
    run(R"({"do":"load","scene":1})");
    press(run, "Down");
    EXPECT_TRUE(focus(run).is_null()) << "in play the arrows steer, they move no focus";
    press(run, "Escape");
    // As in the menu, the first push only shows the focus, on Resume. The next two move it past
    // Main Menu to Restart, and one Up returns it to Main Menu.
    press(run, "Down");
    EXPECT_EQ(focus(run), "PausedResumeButton");
    press(run, "Down");
    press(run, "Down");
    EXPECT_EQ(focus(run), "PausedRestartButton");
    press(run, "Up");
    EXPECT_EQ(focus(run), "PausedMainMenuButton");
    press(run, "Enter");
    EXPECT_EQ(sceneIndex(run), 0);
}

TEST(Controls, AGamepadSteersTheCrocodileFiresNitroAndPauses) {
    RunnerFixture run;
    run(R"({"do":"load","scene":1})");
    const auto joystick = [&](const char* field) {
        return run(R"({"do":"get","object":"Joystick","component":"Joystick","field":")" +
                   std::string(field) + "\"}");
    };
    const json start = run(R"({"do":"position","object":"Crocodile"})");
    stick(run, 0.0, 1.0);
    run.frames(1);
    EXPECT_TRUE(joystick("held").get<bool>()) << "the stick presses the joystick as a thumb does";
    EXPECT_NEAR(joystick("deflection")[1].get<double>(), 1.0, 1e-3);
    run.seconds(1.0);
    const json now = run(R"({"do":"position","object":"Crocodile"})");
    // Distance over the ground, from x and z alone, so a change in height does not count as
    // travel.
    EXPECT_GT(std::hypot(now[0].get<double>() - start[0].get<double>(),
                         now[2].get<double>() - start[2].get<double>()),
              3.0);
    stick(run, 0.0, 0.0);
    run.frames(1);
    EXPECT_FALSE(joystick("held").get<bool>());

    // In play this button fires nitro; in the menus the same button presses what has the focus.
    press(run, "PadSouth");
    EXPECT_TRUE(run.flag("IsNitrosOn").get<bool>());
    press(run, "PadStart");
    EXPECT_EQ(timeScale(run), 0.0);
    press(run, "PadStart");
    EXPECT_EQ(timeScale(run), 1.0);
}

TEST(Controls, SpaceAndEitherShiftFireNitroWhichTakesHoldAsTheCrocodileSetsOff) {
    for (const char* name : {"Space", "LeftShift", "RightShift", "PadSouth"}) {
        SCOPED_TRACE(name);
        RunnerFixture run;
        run(R"({"do":"load","scene":1})");
        run.seconds(1.0);
        // Nitro is pressed while the crocodile stands still, and only then is Up held, so the
        // distance below shows that it still works once the movement begins.
        press(run, name);
        EXPECT_TRUE(run.flag("IsNitrosOn").get<bool>());
        const json start = run(R"({"do":"position","object":"Crocodile"})");
        key(run, "Up", true);
        run.seconds(1.0);
        key(run, "Up", false);
        run.frames(1);
        const json now = run(R"({"do":"position","object":"Crocodile"})");
        const double covered = std::hypot(now[0].get<double>() - start[0].get<double>(),
                                          now[2].get<double>() - start[2].get<double>());
        EXPECT_GT(covered, 12.0) << "at nitro's 15 a second, less the quarter second of the key";
    }
}

TEST(Controls, TheSteeringSettingTurnsByThePushOrHeadsTheWayItPoints) {
    struct Case {
        int mode;  // the "SteeringMode" setting
        const char* steering;
        bool comesToRest;
    };
    for (const Case c : {Case{0, "Turn", false}, Case{1, "Point", true}}) {
        SCOPED_TRACE(c.steering);
        RunnerFixture run;
        run(R"({"do":"load","scene":1})");
        // Set with the level already running, and read back from the joystick below, so the change
        // must take hold without a reload.
        run(R"({"do":"setpref","key":"SteeringMode","value":)" + std::to_string(c.mode) + "}");
        run.seconds(2.0);  // the camera settles behind the crocodile
        EXPECT_EQ(
            run(R"({"do":"get","object":"Joystick","component":"Joystick","field":"steering"})"),
            c.steering);
        const auto heading = [&run] {
            return run(R"({"do":"inspect","object":"Crocodile"})")["eulerAngles"][1].get<double>();
        };
        // Gives the shortest signed turn, from -180 to 180, so passing north does no harm: from
        // 350 to 10 is 20, not -340.
        const auto turnedFrom = [](double from, double to) {
            return std::remainder(to - from, 360.0);
        };
        const double start = heading();
        key(run, "Right", true);
        run.seconds(2.0);
        const double after = heading();
        // Only one more second, because turnedFrom() cannot tell turns above 180 apart. At about
        // 110 degrees a second this reads as 110, whereas two seconds would make 220 and read as
        // -140.
        run.seconds(1.0);
        const double later = heading();
        key(run, "Right", false);
        run.frames(1);
        if (c.comesToRest) {
            EXPECT_NEAR(turnedFrom(start, after), 90.0, 3.0) << "heads right of the view";
            EXPECT_NEAR(turnedFrom(after, later), 0.0, 0.5) << "and stays heading there";
        } else {
            EXPECT_GT(std::abs(turnedFrom(after, later)), 100.0) << "turns on while held";
        }
    }
}

TEST(Controls, ASmallPushTurnsALittleAndAFullPushTurnsAsFastAsEver) {
    // The turn on the spot after each push, through the touch, key and pad paths; before the
    // stick's curve a 17 CSS px push turned 45 degrees in 1.5 s and Right held 0.7 s 84.
    struct Case {
        const char* name;
        std::function<void(RunnerFixture&, bool)> push;  // true: push, false: let go
        double seconds;
        double minDeg, maxDeg;
    };
    // Makes a push function for a given sideways distance. The finger lands on the joystick's
    // centre and then moves by css along x, so that distance alone sets the deflection; the same
    // touch id ties down, move and up together.
    const auto thumb = [](double css) {
        return [css](RunnerFixture& run, bool down) {
            const json stickAt = centreOf(run, "Joystick");
            const double x = stickAt[0].get<double>();
            const double y = stickAt[1].get<double>();
            if (down) {
                run(R"({"do":"touch","id":1,"phase":"down","x":)" + std::to_string(x) + R"(,"y":)" +
                    std::to_string(y) + "}");
                run(R"({"do":"touch","id":1,"phase":"move","x":)" + std::to_string(x + css) +
                    R"(,"y":)" + std::to_string(y) + "}");
            } else {
                run(R"({"do":"touch","id":1,"phase":"up","x":)" + std::to_string(x) + R"(,"y":)" +
                    std::to_string(y) + "}");
            }
        };
    };
    // Full deflection turns about 110 degrees a second: 105 to 115 in 1 s, 165 to 175 in 1.5 s. A
    // stick at 0.4 would make about 66 in 1.5 s if the turn were proportional, but must stay
    // within 20. Right held 0.7 s stays below the 77 of a full push, as the key takes a moment to
    // reach full deflection.
    const Case cases[] = {
        {"a thumb 17 CSS px to the side", thumb(17.0), 1.5, 3.0, 15.0},
        {"a thumb at the rim", thumb(70.0), 1.5, 165.0, 175.0},
        {"Right held 0.7 s", [](RunnerFixture& run, bool down) { key(run, "Right", down); }, 0.7,
         55.0, 70.0},
        {"a gamepad's stick pushed 0.4 to the side",
         [](RunnerFixture& run, bool down) { stick(run, down ? 0.4 : 0.0, 0.0); }, 1.5, 3.0, 20.0},
        {"a gamepad's stick pushed right over",
         [](RunnerFixture& run, bool down) { stick(run, down ? 1.0 : 0.0, 0.0); }, 1.0, 105.0,
         115.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunnerFixture run;
        run(R"({"do":"screen","w":844,"h":390})");
        run(R"({"do":"load","scene":1})");
        run.frames(1);
        const auto heading = [&run] {
            return run(R"({"do":"inspect","object":"Crocodile"})")["eulerAngles"][1].get<double>();
        };
        const double start = heading();
        c.push(run, true);
        run.seconds(c.seconds);
        c.push(run, false);
        run.frames(1);
        // The remainder folds the turn to at most 180, so a case must stay under that: a turn of
        // 200 would read as 160.
        const double turned = std::abs(std::remainder(heading() - start, 360.0));
        EXPECT_GE(turned, c.minDeg);
        EXPECT_LE(turned, c.maxDeg);
    }
}

// The commands in turn name neither button nor stick, an unknown button, a button without held, a
// stick with one axis, and a stick that is a string. answer() is used because it gives the reply
// with its "ok" field, which the refusal is read from.
TEST(Controls, ThePadCommandRefusesWhatNoGamepadHas) {
    RunnerFixture run;
    for (const char* bad : {R"({"do":"pad"})", R"({"do":"pad","button":"Turbo","held":true})",
                            R"({"do":"pad","button":"South"})", R"({"do":"pad","stick":[1]})",
                            R"({"do":"pad","stick":"up"})"}) {
        EXPECT_FALSE(run.answer(bad)["ok"].get<bool>()) << bad;
    }
}

}  // namespace
}  // namespace rb
