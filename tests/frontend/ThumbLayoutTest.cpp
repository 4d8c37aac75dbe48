// Every screen of the game on phones held either way and on a desktop window, driven through
// the scenario runner: each shown button is big enough for a thumb (48 CSS px both ways), each
// text tall enough to read (a 12 CSS px line), no two buttons a finger can reach overlap,
// nothing to read or tap sits outside the safe area, the stick is a thumb's size and leaves the
// buttons alone, and the upright layout is the one used on an upright screen. Each screen is
// measured on every size in turn, so it is also re-laid out after every turn of the phone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "hub/Engine.h"
#include "scene/Scene.h"
#include "support/RunnerFixture.h"
#include "ui/Button.h"
#include "ui/Ui.h"

namespace rb {
namespace {

using nlohmann::json;
using test::RunnerFixture;

constexpr float kThumbCss = 48.0f;
constexpr float kStickRadiusCss = 70.0f;  // what the level interface asks for

struct Device {
    const char* name;
    int cssW, cssH;
    float dpr;
    SafeInsets insetsCss;  // a notch and a home indicator, where the phone has them
};

const Device kDevices[] = {
    {"360x640 upright", 360, 640, 3.0f, {}},
    {"390x844 upright, notched", 390, 844, 3.0f, {0, 47, 0, 34}},
    {"640x360 sideways", 640, 360, 2.0f, {}},
    {"844x390 sideways, notched", 844, 390, 3.0f, {47, 0, 47, 21}},
    {"1280x720 desktop window", 1280, 720, 1.0f, {}},
};

std::string num(double v) { return json(v).dump(); }

void useDevice(RunnerFixture& run, const Device& d) {
    const SafeInsets& i = d.insetsCss;
    run(R"({"do":"screen","w":)" + std::to_string(int(d.cssW * d.dpr)) + R"(,"h":)" +
        std::to_string(int(d.cssH * d.dpr)) + R"(,"dpr":)" + num(d.dpr) + R"(,"insets":{"left":)" +
        num(i.left * d.dpr) + R"(,"top":)" + num(i.top * d.dpr) + R"(,"right":)" +
        num(i.right * d.dpr) + R"(,"bottom":)" + num(i.bottom * d.dpr) + "}}");
}

void call(RunnerFixture& run, const char* object, const char* component, const char* method) {
    run(std::string(R"({"do":"call","object":")") + object + R"(","component":")" + component +
        R"(","method":")" + method + "\"}");
}

// A level with the crocodile in the water, as the level-ending tests start theirs.
void swimIn(RunnerFixture& run, int scene) {
    run(R"({"do":"load","scene":)" + std::to_string(scene) + "}");
    run.seconds(5.0);
    run(R"({"do":"setflag","name":"Enterwater","value":true})");
    call(run, "Crocodile", "Crocodile", "Joystickpressed");
}

void winLevel(RunnerFixture& run, int scene) {
    swimIn(run, scene);
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    run.seconds(3.3);
}

void intoMenu(RunnerFixture& run) {
    run(R"({"do":"setpref","key":"GDPR","value":1})");
    run(R"({"do":"load","scene":0})");
}

struct Screen {
    const char* name;
    const char* panel;  // shown once the screen is up
    std::function<void(RunnerFixture&)> show;
};

const Screen kScreens[] = {
    {"consent", "gdprscene", [](RunnerFixture& run) { run.frames(1); }},
    {"rejection", "gdprrejectscene",
     [](RunnerFixture& run) {
         run.frames(1);
         call(run, "MenuController", "CONSENTCALL", "RejectGdpr");
         run.frames(1);
     }},
    {"main menu", "MainMenuPanel", intoMenu},
    {"privacy dialog", "MainMenuPanel",
     [](RunnerFixture& run) {
         intoMenu(run);
         call(run, "MenuController", "gdprdialog", "SHOWDIALOGE");
         run.frames(1);
     }},
    {"modes", "ModesSelectionPanel",
     [](RunnerFixture& run) {
         intoMenu(run);
         call(run, "MenuController", "MainMenu", "Play");
         run.frames(1);
     }},
    {"levels", "BrownLevelSelectionPanelPanel",
     [](RunnerFixture& run) {
         intoMenu(run);
         call(run, "MenuController", "MainMenu", "BrownModeButton");
         run.frames(1);
     }},
    {"level 13 notice", "CommingSoonPanel",
     [](RunnerFixture& run) {
         intoMenu(run);
         call(run, "MenuController", "MainMenu", "BrownModeButton");
         call(run, "MenuController", "MainMenu", "Level13Button");
         call(run, "CommingSoonPanel", "PanelToggle", "Show");
         run.frames(1);
     }},
    {"settings from the menu", "SettingsPanel",
     [](RunnerFixture& run) {
         intoMenu(run);
         call(run, "SettingsPanel", "PanelToggle", "Show");
         run.frames(1);
     }},
    {"quit question", "QuitPanel",
     [](RunnerFixture& run) {
         intoMenu(run);
         call(run, "QuitPanel", "PanelToggle", "Show");
         run.frames(1);
     }},
    {"level", "GamePlayPanel",
     [](RunnerFixture& run) {
         run(R"({"do":"load","scene":1})");
         run.frames(1);
     }},
    {"left-handed level", "GamePlayPanel",
     [](RunnerFixture& run) {
         run(R"({"do":"setpref","key":"LeftHanded","value":1})");
         run(R"({"do":"load","scene":1})");
         run.frames(1);
     }},
    {"settings from the pause panel", "SettingsPanel",
     [](RunnerFixture& run) {
         run(R"({"do":"load","scene":1})");
         call(run, "InterfaceCamera", "GamePlay", "PauseButton");
         call(run, "SettingsPanel", "PanelToggle", "Show");
         run.frames(1);
     }},
    {"paused", "PausedPanel",
     [](RunnerFixture& run) {
         run(R"({"do":"load","scene":1})");
         call(run, "InterfaceCamera", "GamePlay", "PauseButton");
         run.frames(1);
     }},
    {"failed", "LaveledFailed",
     [](RunnerFixture& run) {
         swimIn(run, 4);
         run(R"({"do":"setflag","name":"palyerhealth","value":0.001})");
         run.seconds(3.3);
     }},
    {"won", "LaveledSuccess", [](RunnerFixture& run) { winLevel(run, 1); }},
    {"end of the game", "EndOfGamePanel", [](RunnerFixture& run) { winLevel(run, 12); }},
};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return std::min(a.max.x, b.max.x) - std::max(a.min.x, b.min.x) > 0.5f &&
           std::min(a.max.y, b.max.y) - std::max(a.min.y, b.min.y) > 0.5f;
}

bool within(const ScreenRect& inner, const ScreenRect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.min.x >= outer.min.x - kSlack && inner.min.y >= outer.min.y - kSlack &&
           inner.max.x <= outer.max.x + kSlack && inner.max.y <= outer.max.y + kSlack;
}

ScreenRect rectOf(RunnerFixture& run, const std::string& object) {
    const json r = run(R"({"do":"rect","object":")" + object + "\"}");
    return ScreenRect{Vec2(r["min"][0].get<float>(), r["min"][1].get<float>()),
                      Vec2(r["max"][0].get<float>(), r["max"][1].get<float>())};
}

// Measures what `run` shows now on `device`.
void expectThumbSized(RunnerFixture& run, const Device& device, const std::string& what) {
    Engine& engine = run.game->engine();
    const Scene& scene = engine.scene();
    const UiScreen screen = uiScreen(engine.input());
    const ScreenRect safe = safeArea(screen);
    const float thumb = kThumbCss * device.dpr;
    std::vector<std::pair<std::string, ScreenRect>> reachable;
    const Joystick* stick = nullptr;
    int buttons = 0;
    int labels = 0;
    for (const UiDrawItem& item : uiDrawList(scene, screen)) {
        const std::string name = scene.referenceName(*item.object);
        const std::string where = what + ": " + name;
        if (item.kind == UiDrawItem::Kind::Label) {
            ++labels;
            const json info = run(R"({"do":"inspect","object":")" + name + "\"}");
            EXPECT_GE(info["fontPx"].get<float>(), 12.0f * device.dpr - 0.01f) << where;
            EXPECT_TRUE(within(item.rect, safe)) << where << " lies outside the safe area";
        }
        if (item.kind == UiDrawItem::Kind::Joystick) stick = item.joystick;
        const Button* button = item.object->getComponent<Button>();
        if (item.kind != UiDrawItem::Kind::Sprite || button == nullptr) continue;
        ++buttons;
        const ScreenRect rect = rectOf(run, name);
        EXPECT_GE(rect.width(), thumb - 0.01f) << where << " is too narrow for a thumb";
        EXPECT_GE(rect.height(), thumb - 0.01f) << where << " is too low for a thumb";
        EXPECT_TRUE(within(rect, safe)) << where << " lies outside the safe area";
        // Covered buttons (a locked level under its cover) are out of reach, not overlapping.
        if (hitAt(scene, rect.centre(), screen).button == button)
            reachable.emplace_back(name, rect);
    }
    EXPECT_GT(buttons, 0) << what << " shows no button";
    EXPECT_GT(labels, 0) << what << " shows no text";
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        for (std::size_t j = i + 1; j < reachable.size(); ++j) {
            EXPECT_FALSE(overlap(reachable[i].second, reachable[j].second))
                << what << ": " << reachable[i].first << " overlaps " << reachable[j].first;
        }
    }
    if (stick == nullptr) return;
    const json circle = run(R"({"do":"rect","object":"Joystick"})");
    const float radius = circle["radius"].get<float>();
    EXPECT_NEAR(radius, kStickRadiusCss * device.dpr, 0.01f) << what << ": the stick";
    const Vec2 centre(circle["centre"][0].get<float>(), circle["centre"][1].get<float>());
    EXPECT_TRUE(within(ScreenRect{centre - Vec2(radius), centre + Vec2(radius)}, safe))
        << what << ": the stick lies outside the safe area";
    // A thumb reaching for the stick takes it within kJoystickGrabFactor radii; no button may
    // lie in that reach, or a tap meant for it would grab the stick.
    for (const auto& [name, rect] : reachable) {
        const Vec2 nearest = glm::clamp(centre, rect.min, rect.max);
        EXPECT_GT(glm::length(nearest - centre), radius * kJoystickGrabFactor)
            << what << ": " << name << " lies in the stick's reach";
    }
}

TEST(ThumbLayout, EveryScreenFitsAThumbOnEveryPhoneAndWindow) {
    for (const Screen& shown : kScreens) {
        RunnerFixture run;
        useDevice(run, kDevices[0]);
        shown.show(run);
        ASSERT_EQ(run.alpha(shown.panel), 1.0) << shown.name;
        for (const Device& device : kDevices) {
            useDevice(run, device);
            expectThumbSized(run, device, std::string(shown.name) + " on " + device.name);
        }
    }
}

TEST(ThumbLayout, TheScreensAspectChoosesTheLayout) {
    RunnerFixture run;
    intoMenu(run);
    call(run, "MenuController", "MainMenu", "BrownModeButton");
    for (const Device& device : kDevices) {
        useDevice(run, device);
        const bool upright = device.cssH > device.cssW;
        // Sideways five levels share a row; upright three do, and the fourth starts the next.
        const float third = rectOf(run, "BrownLevel3Button").centre().y;
        const float fourth = rectOf(run, "BrownLevel4Button").centre().y;
        if (upright) {
            EXPECT_GT(fourth, third + 1.0f) << device.name;
        } else {
            EXPECT_FLOAT_EQ(fourth, third) << device.name;
        }
    }
}

TEST(ThumbLayout, TurningThePhoneMidLevelKeepsTheLevelAndMovesItsButtons) {
    RunnerFixture run;
    useDevice(run, kDevices[3]);
    swimIn(run, 2);
    // Steer for a while with the thumb on the stick, then turn the phone while it is held.
    json stick = run(R"({"do":"rect","object":"Joystick"})");
    const auto touch = [&](const char* phase, double x, double y) {
        run(R"({"do":"touch","id":1,"phase":")" + std::string(phase) + R"(","x":)" + num(x) +
            R"(,"y":)" + num(y) + "}");
    };
    const double cx = stick["centre"][0].get<double>(), cy = stick["centre"][1].get<double>();
    touch("down", cx, cy - stick["radius"].get<double>() * 0.8);
    run.seconds(1.0);
    const json before = run(R"({"do":"position","object":"Crocodile"})");
    const json enemies = run.gamePlay("TotalEnmyes");
    const double health = run.flag("palyerhealth").get<double>();
    const json pauseSideways = run(R"({"do":"rect","object":"PauseButton"})");

    useDevice(run, kDevices[1]);
    run.frames(1);
    EXPECT_EQ(run(R"({"do":"state"})")["scene"], 2);
    const json after = run(R"({"do":"position","object":"Crocodile"})");
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(after[axis].get<double>(), before[axis].get<double>(), 0.5)
            << "the crocodile stays where it swam";
    }
    EXPECT_EQ(run.gamePlay("TotalEnmyes"), enemies);
    EXPECT_NEAR(run.flag("palyerhealth").get<double>(), health, 0.05);
    EXPECT_EQ(run.alpha("GamePlayPanel"), 1.0);
    EXPECT_TRUE(run(R"({"do":"get","object":"Joystick","component":"Joystick","field":"held"})")
                    .get<bool>())
        << "the thumb still holds the stick";
    touch("up", cx, cy);
    run.frames(1);

    // The Pause button has moved with the layout, and a tap where it is now pauses the level;
    // the paused panel then turns back with the phone.
    const json pause = run(R"({"do":"rect","object":"PauseButton"})");
    EXPECT_NE(pause["centre"], pauseSideways["centre"]);
    run(R"({"do":"tap","x":)" + pause["centre"][0].dump() + R"(,"y":)" + pause["centre"][1].dump() +
        "}");
    run.frames(1);
    EXPECT_EQ(run.alpha("PausedPanel"), 1.0);
    useDevice(run, kDevices[3]);
    run.frames(1);
    EXPECT_EQ(run.alpha("PausedPanel"), 1.0);
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 0.0);
    const json resume = run(R"({"do":"rect","object":"PausedResumeButton"})");
    run(R"({"do":"tap","x":)" + resume["centre"][0].dump() + R"(,"y":)" +
        resume["centre"][1].dump() + "}");
    run.frames(1);
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 1.0);
    EXPECT_EQ(run.gamePlay("TotalEnmyes"), enemies);
}

}  // namespace
}  // namespace rb
