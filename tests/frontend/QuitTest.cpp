// Leaving the game from its main menu: on the desktop Quit is there and Escape (or a gamepad's
// East) asks the same question, which Stay or a second Escape answers without quitting; in a
// browser, whose page the browser closes, there is no Quit and Escape on the main menu does
// nothing.
#include <gtest/gtest.h>

#include <string>

#include "support/RunnerFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::RunnerFixture;

void press(RunnerFixture& run, const std::string& key) {
    const bool onPad = key.rfind("Pad", 0) == 0;
    for (const bool held : {true, false}) {
        const std::string flag = held ? "true" : "false";
        run(onPad ? R"({"do":"pad","button":")" + key.substr(3) + R"(","held":)" + flag + "}"
                  : R"({"do":"key","key":")" + key + R"(","held":)" + flag + "}");
        run.frames(1);
    }
}

void tap(RunnerFixture& run, const std::string& object) {
    const json at = run(R"({"do":"rect","object":")" + object + "\"}")["centre"];
    run(R"({"do":"tap","x":)" + at[0].dump() + R"(,"y":)" + at[1].dump() + "}");
    run.frames(1);
}

bool quitAsked(RunnerFixture& run) { return run(R"({"do":"state"})")["quit"].get<bool>(); }

// The main menu, in a game whose host can close it (the desktop's, unless `canQuit` is false).
void intoMenu(RunnerFixture& run, bool canQuit = true) {
    run.game->engine().input().setHostCanQuit(canQuit);
    run(R"({"do":"setpref","key":"GDPR","value":1})");
    run(R"({"do":"load","scene":0})");
    run.frames(1);
}

TEST(Quit, OnTheDesktopQuitAndEscapeAskFirstAndOnlyTheAnswerQuitCloses) {
    struct Way {
        const char* name;
        const char* ask;   // a tap on Quit, or a key
        const char* stay;  // a tap on Stay, or a key
    };
    const Way ways[] = {
        {"taps", nullptr, nullptr},
        {"keyboard", "Escape", "Escape"},
        {"gamepad", "PadEast", "PadEast"},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        RunnerFixture run;
        intoMenu(run);
        ASSERT_TRUE(run(R"({"do":"active","object":"QuitButton"})").get<bool>());
        const auto ask = [&] { way.ask ? press(run, way.ask) : tap(run, "QuitButton"); };
        ask();
        EXPECT_EQ(run.alpha("QuitPanel"), 1.0);
        EXPECT_EQ(run.alpha("MainMenuPanel"), 1.0) << "the question stands over the main menu";
        way.stay ? press(run, way.stay) : tap(run, "QuitStayButton");
        EXPECT_EQ(run.alpha("QuitPanel"), 0.0);
        EXPECT_FALSE(quitAsked(run));

        ask();
        tap(run, "QuitConfirmButton");
        EXPECT_TRUE(quitAsked(run));
    }
}

TEST(Quit, EscapeAsksOnlyOnTheMainMenu) {
    RunnerFixture run;
    intoMenu(run);
    run(R"({"do":"call","object":"MenuController","component":"MainMenu","method":"Play"})");
    press(run, "Escape");  // back from the modes
    EXPECT_EQ(run.alpha("MainMenuPanel"), 1.0);
    EXPECT_EQ(run.alpha("QuitPanel"), 0.0) << "one Escape goes back one step";
    run(R"({"do":"call","object":"SettingsPanel","component":"PanelToggle","method":"Show"})");
    press(run, "Escape");
    EXPECT_EQ(run.alpha("SettingsPanel"), 0.0);
    EXPECT_EQ(run.alpha("QuitPanel"), 0.0) << "Escape closes Settings first";
    press(run, "Escape");
    EXPECT_EQ(run.alpha("QuitPanel"), 1.0);
    EXPECT_FALSE(quitAsked(run));
}

TEST(Quit, InABrowserThereIsNoQuitAndEscapeOnTheMainMenuDoesNothing) {
    RunnerFixture run;
    intoMenu(run, false);  // as the browser page leaves it
    EXPECT_FALSE(run(R"({"do":"active","object":"QuitButton"})").get<bool>());
    press(run, "Escape");
    press(run, "PadEast");
    EXPECT_EQ(run.alpha("QuitPanel"), 0.0);
    EXPECT_EQ(run.alpha("MainMenuPanel"), 1.0);
    run(R"({"do":"call","object":"MenuController","component":"QuitControls","method":"Quit"})");
    EXPECT_FALSE(quitAsked(run)) << "a page cannot close itself";
}

}  // namespace
}  // namespace rb
