// The Settings panel as a player meets it, through the runner's taps, keys and gamepad: opened
// from the main menu and from the pause panel, each row stepping its key through its values,
// Back closing it, the keys kept for the next start, and each setting taking effect where it
// should: the sound, the buzz and the shake of a catch, the stick and Nitro swapping sides. The
// sixty progress keys and the consent answer are never touched.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/EngineFixture.h"
#include "support/HuntFixture.h"
#include "support/RunnerFixture.h"
#include "view/Camera.h"

namespace rb {
namespace {

using nlohmann::json;
using test::HuntFixture;
using test::RunnerFixture;

json centreOf(RunnerFixture& run, const std::string& object) {
    return run(R"({"do":"rect","object":")" + object + "\"}")["centre"];
}

void tap(RunnerFixture& run, const std::string& object) {
    const json at = centreOf(run, object);
    run(R"({"do":"tap","x":)" + at[0].dump() + R"(,"y":)" + at[1].dump() + "}");
    run.frames(1);
}

// A key, or a pad button ("PadSouth"), pressed and let go, a frame each.
void press(RunnerFixture& run, const std::string& name) {
    const bool onPad = name.rfind("Pad", 0) == 0;
    for (const bool held : {true, false}) {
        const std::string flag = held ? "true" : "false";
        run(onPad ? R"({"do":"pad","button":")" + name.substr(3) + R"(","held":)" + flag + "}"
                  : R"({"do":"key","key":")" + name + R"(","held":)" + flag + "}");
        run.frames(1);
    }
}

// One way of working the interface: a finger, a keyboard, a gamepad.
struct Driver {
    const char* name;
    std::string arrowPrefix;  // "" for the arrow keys, "Pad" for the d-pad
    const char* press;
    const char* back;
    bool byTouch;
};

const Driver kDrivers[] = {
    {"touch", "", "", "", true},
    {"keyboard", "", "Enter", "Escape", false},
    {"gamepad", "Pad", "PadSouth", "PadEast", false},
};

// Moves the focus onto `target` the way a player would, pushing towards it until it is there.
void focusOn(RunnerFixture& run, const Driver& d, const std::string& target) {
    if (run(R"({"do":"focus"})").is_null()) press(run, d.arrowPrefix + "Down");
    for (int push = 0; push < 12; ++push) {
        const json focused = run(R"({"do":"focus"})");
        if (focused == target) return;
        const json from = centreOf(run, focused.get<std::string>());
        const json to = centreOf(run, target);
        const double dx = to[0].get<double>() - from[0].get<double>();
        const double dy = to[1].get<double>() - from[1].get<double>();
        // Up or down first, as a player goes through a menu of rows.
        const char* way =
            std::abs(dy) > 20.0 ? (dy > 0 ? "Down" : "Up") : (dx > 0 ? "Right" : "Left");
        press(run, d.arrowPrefix + way);
    }
    FAIL() << d.name << " could not reach " << target << ", stuck on " << run(R"({"do":"focus"})");
}

// Presses a button with the driver: a tap where it is, or the focus moved onto it and pressed.
void use(RunnerFixture& run, const Driver& d, const std::string& button) {
    if (d.byTouch) {
        tap(run, button);
        return;
    }
    focusOn(run, d, button);
    press(run, d.press);
}

json storedKeysBut(RunnerFixture& run, const std::vector<std::string>& settingKeys) {
    json prefs = run(R"({"do":"prefs"})");
    for (const std::string& key : settingKeys) prefs.erase(key);
    return prefs;
}

std::vector<std::string> settingRows(RunnerFixture& run) {
    return run(R"({"do":"find","component":"SettingSwitch"})").get<std::vector<std::string>>();
}

std::string rowKey(RunnerFixture& run, const std::string& row) {
    return run(R"({"do":"get","object":")" + row +
               R"(","component":"SettingSwitch","field":"key"})")
        .get<std::string>();
}

TEST(SettingsPanel, OpensFromTheMenuAndThePausePanelByTouchKeysAndGamepad) {
    struct Place {
        const char* name;
        const char* openedWith;
        const char* stays;  // the panel under Settings, still showing when it closes
        std::function<void(RunnerFixture&)> go;
    };
    const Place places[] = {
        {"main menu", "SettingsButton", "MainMenuPanel",
         [](RunnerFixture& run) {
             run(R"({"do":"setpref","key":"GDPR","value":1})");
             run(R"({"do":"load","scene":0})");
         }},
        {"pause panel", "PausedSettingsButton", "PausedPanel",
         [](RunnerFixture& run) {
             run(R"({"do":"load","scene":2})");
             run.frames(10);
             press(run, "Escape");
         }},
    };
    for (const Place& place : places) {
        for (const Driver& d : kDrivers) {
            SCOPED_TRACE(std::string(place.name) + " by " + d.name);
            RunnerFixture run;
            place.go(run);
            const json before = storedKeysBut(run, {"MusicOff"});
            EXPECT_EQ(run.alpha("SettingsPanel"), 0.0);
            use(run, d, place.openedWith);
            ASSERT_EQ(run.alpha("SettingsPanel"), 1.0);

            use(run, d, "MusicOffSetting");
            EXPECT_EQ(run(R"({"do":"pref","key":"MusicOff"})"), 1);
            EXPECT_EQ(run(R"({"do":"text","object":"MusicOffSettingValue"})"), "Off");
            EXPECT_FALSE(run.game->soundMix().music);

            if (d.byTouch) {
                tap(run, "SettingsBackButton");
            } else {
                press(run, d.back);
            }
            EXPECT_EQ(run.alpha("SettingsPanel"), 0.0);
            EXPECT_EQ(run.alpha(place.stays), 1.0) << "Settings closes onto where it was opened";
            EXPECT_EQ(storedKeysBut(run, {"MusicOff"}), before)
                << "no progress key, no consent answer changes";
        }
    }
}

// Every row the panel has, the ones to come included: each tap steps its key to the next
// value and back round to 0, and the row says which value is in force.
TEST(SettingsPanel, EveryRowStepsItsKeyThroughItsValuesAndRoundAgain) {
    RunnerFixture run;
    run(R"({"do":"setpref","key":"GDPR","value":1})");
    run(R"({"do":"setpref","key":"PPOne","value":1})");
    run(R"({"do":"load","scene":0})");
    run(R"({"do":"call","object":"SettingsPanel","component":"PanelToggle","method":"Show"})");
    run.frames(1);
    const std::vector<std::string> rows = settingRows(run);
    ASSERT_GE(rows.size(), 6u);
    std::vector<std::string> keys;
    for (const std::string& row : rows) keys.push_back(rowKey(run, row));
    const json untouched = storedKeysBut(run, keys);

    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        const std::string key = rowKey(run, row);
        const auto choices = run(R"({"do":"get","object":")" + row +
                                 R"(","component":"SettingSwitch","field":"choices"})")
                                 .get<std::vector<std::string>>();
        ASSERT_GE(choices.size(), 2u);
        EXPECT_TRUE(run(R"({"do":"pref","key":")" + key + "\"}").is_null())
            << "a setting never changed has no key";
        EXPECT_EQ(run(R"({"do":"text","object":")" + row + "Value\"}"), choices[0]);
        for (std::size_t tapNo = 1; tapNo <= choices.size(); ++tapNo) {
            tap(run, row);
            const std::size_t value = tapNo % choices.size();
            EXPECT_EQ(run(R"({"do":"pref","key":")" + key + "\"}"), value);
            EXPECT_EQ(run(R"({"do":"text","object":")" + row + "Value\"}"), choices[value]);
        }
        // A value the row never writes reads as the default, and the next tap goes on from it.
        run(R"({"do":"setpref","key":")" + key + R"(","value":7})");
        run.frames(1);
        EXPECT_EQ(run(R"({"do":"text","object":")" + row + "Value\"}"), choices[0]);
        tap(run, row);
        EXPECT_EQ(run(R"({"do":"pref","key":")" + key + "\"}"), 1);
        run(R"({"do":"setpref","key":")" + key + R"(","value":0})");
    }
    EXPECT_EQ(storedKeysBut(run, keys), untouched);
}

TEST(SettingsPanel, WhatIsSetIsThereAtTheNextStart) {
    const auto dir = test::makeTempDirectory("riverbite-settings");
    {
        RunnerFixture run(dir);
        run(R"({"do":"setpref","key":"GDPR","value":1})");
        run(R"({"do":"load","scene":0})");
        tap(run, "SettingsButton");
        tap(run, "LeftHandedSetting");
        tap(run, "SteeringModeSetting");
        tap(run, "VibrationOffSetting");
        run.frames(1);  // written at the end of the frame
    }
    RunnerFixture again(dir);
    again.frames(1);
    again(R"({"do":"call","object":"SettingsPanel","component":"PanelToggle","method":"Show"})");
    again.frames(1);
    EXPECT_EQ(again(R"({"do":"text","object":"LeftHandedSettingValue"})"), "On");
    EXPECT_EQ(again(R"({"do":"text","object":"SteeringModeSettingValue"})"), "Point");
    EXPECT_EQ(again(R"({"do":"text","object":"VibrationOffSettingValue"})"), "Off");
    EXPECT_EQ(again(R"({"do":"text","object":"MusicOffSettingValue"})"), "On");
    EXPECT_EQ(again(R"({"do":"pref","key":"SteeringMode"})"), 1) << "read by the point steering";
}

// A catch buzzes and shakes the picture unless the player has turned either off.
TEST(Settings, VibrationAndCameraShakeFollowTheirSettings) {
    struct Case {
        const char* key;
        bool buzzes, shakes;
    };
    const Case cases[] = {
        {nullptr, true, true},
        {"VibrationOff", false, true},
        {"ReduceShake", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key != nullptr ? c.key : "no setting");
        HuntFixture hunt(4);
        if (c.key != nullptr)
            hunt(R"({"do":"setpref","key":")" + std::string(c.key) + R"(","value":1})");
        hunt.frames(2);
        hunt.state();
        hunt.crocodile().setPosition(hunt.object("Human3")->position());
        hunt.frames(1);
        EXPECT_EQ(hunt.state()["vibration"].get<int>() > 0, c.buzzes);
        const Camera& camera = *hunt.object("MainCamera")->getComponent<Camera>();
        bool shook = false;
        for (int frame = 0; frame < 20; ++frame) {
            hunt.frames(1);
            shook = shook || camera.viewOffset != Vec3(0.0f);
        }
        EXPECT_EQ(shook, c.shakes);
        EXPECT_EQ(
            hunt(
                R"({"do":"get","object":"CatchFeedback","component":"CatchFeedback","field":"catchesSeen"})"),
            1)
            << "the catch is shown all the same";
    }
}

// Left-handed, the stick and Nitro trade sides, on either hold, and a thumb on the stick's new
// place steers; the change made in the pause panel is there on resume.
TEST(Settings, LeftHandedPutsTheStickRightAndNitroLeftFromThePausePanel) {
    const struct {
        const char* name;
        int w, h;
    } screens[] = {{"sideways", 2532, 1170}, {"upright", 1170, 2532}};
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        RunnerFixture run;
        run(R"({"do":"screen","w":)" + std::to_string(screen.w) + R"(,"h":)" +
            std::to_string(screen.h) + R"(,"dpr":3})");
        run(R"({"do":"load","scene":2})");
        run.frames(2);
        const double middle = screen.w / 2.0;
        const json stickBefore = centreOf(run, "Joystick");
        const json nitroBefore = centreOf(run, "NitroButton");
        EXPECT_LT(stickBefore[0].get<double>(), middle);
        EXPECT_GT(nitroBefore[0].get<double>(), middle);

        tap(run, "PauseButton");
        tap(run, "PausedSettingsButton");
        tap(run, "LeftHandedSetting");
        tap(run, "SettingsBackButton");
        tap(run, "PausedResumeButton");
        run.frames(1);
        const json stickAfter = centreOf(run, "Joystick");
        const json nitroAfter = centreOf(run, "NitroButton");
        EXPECT_NEAR(stickAfter[0].get<double>(), screen.w - stickBefore[0].get<double>(), 0.5);
        EXPECT_NEAR(stickAfter[1].get<double>(), stickBefore[1].get<double>(), 0.5);
        EXPECT_NEAR(nitroAfter[0].get<double>(), screen.w - nitroBefore[0].get<double>(), 0.5);
        EXPECT_EQ(run(R"({"do":"hit","x":)" + stickAfter[0].dump() + R"(,"y":)" +
                      stickAfter[1].dump() + "}")["joystick"],
                  "Joystick");
        EXPECT_EQ(run(R"({"do":"hit","x":)" + nitroAfter[0].dump() + R"(,"y":)" +
                      nitroAfter[1].dump() + "}")["button"],
                  "NitroButton");

        // A thumb pushing the stick forward at its new place drives the crocodile.
        const json start = run(R"({"do":"position","object":"Crocodile"})");
        const double x = stickAfter[0].get<double>(), y = stickAfter[1].get<double>();
        run(R"({"do":"touch","id":1,"phase":"down","x":)" + json(x).dump() + R"(,"y":)" +
            json(y).dump() + "}");
        run(R"({"do":"touch","id":1,"phase":"move","x":)" + json(x).dump() + R"(,"y":)" +
            json(y - 150).dump() + "}");
        run.seconds(1.0);
        const json end = run(R"({"do":"position","object":"Crocodile"})");
        const double dx = end[0].get<double>() - start[0].get<double>();
        const double dz = end[2].get<double>() - start[2].get<double>();
        EXPECT_GT(std::hypot(dx, dz), 2.0) << "the stick on the right steers";
    }
}

}  // namespace
}  // namespace rb
