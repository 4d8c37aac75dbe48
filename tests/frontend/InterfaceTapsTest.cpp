// Playing the real scenes with a finger, through the runner's screen, tap and touch commands:
// buttons are tapped where they are drawn, whatever the shape of the screen; covers and hidden
// panels keep their buttons from being tapped; the level's stick is held and dragged while
// another finger taps.
#include <gtest/gtest.h>

#include "support/RunnerFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::RunnerFixture;

// Where an object's rectangle has its centre on the current screen.
json centreOf(RunnerFixture& run, const std::string& object) {
    // The rectangle is asked for anew each time and depends on the screen size in force, so call
    // this after any "screen" command.
    return run(R"({"do":"rect","object":")" + object + "\"}")["centre"];
}

// `id` names the finger. Tests that already hold one down must pass another id, as the stick tests
// do with 2. No frame is run here.
void tapAt(RunnerFixture& run, const json& at, int id = 0) {
    run(R"({"do":"tap","id":)" + std::to_string(id) + R"(,"x":)" + at[0].dump() + R"(,"y":)" +
        at[1].dump() + "}");
}

void tap(RunnerFixture& run, const std::string& object) {
    tapAt(run, centreOf(run, object));
    // The frame lets the game act on the tap, so callers can check its effect at once.
    run.frames(1);
}

// Runs no frame, so several touches and taps can be sent to arrive in the same frame.
void touch(RunnerFixture& run, int id, const char* phase, double x, double y) {
    run(R"({"do":"touch","id":)" + std::to_string(id) + R"(,"phase":")" + phase + R"(","x":)" +
        std::to_string(x) + R"(,"y":)" + std::to_string(y) + "}");
}

int sceneIndex(RunnerFixture& run) { return run(R"({"do":"state"})")["scene"].get<int>(); }

TEST(InterfaceTaps, TheMenuIsPlayedByTappingWhereItsButtonsAreOnAnyScreen) {
    const std::pair<int, int> screens[] = {{1280, 720}, {720, 1280}, {2400, 1080}};
    for (const auto& [w, h] : screens) {
        const std::string screen = std::to_string(w) + "x" + std::to_string(h);
        // A new game for each screen, so the consent question, the locks and the menu scene start
        // afresh.
        RunnerFixture run;
        run(R"({"do":"screen","w":)" + std::to_string(w) + R"(,"h":)" + std::to_string(h) + "}");
        run.frames(1);
        tap(run, "ConsentAcceptButton");
        EXPECT_EQ(run(R"({"do":"pref","key":"GDPR"})"), 1) << screen;
        tap(run, "PlayButton");
        EXPECT_EQ(run.alpha("ModesSelectionPanel"), 1.0) << screen;

        // Blue is locked: its cover shows the locked variant, which only previews the skin.
        tap(run, "BlueModeButton");
        // The two checks together tell a preview from a choice: the skin on the material turns
        // blue while the chosen mode stays 0, brown.
        EXPECT_EQ(run.flag("selectcrocodiletexture"), 0) << screen;
        EXPECT_EQ(run.game->engine().assets().material("CrocodileSkin")->mainTexture.name,
                  "croc_blue");
        EXPECT_EQ(run.alpha("ModesSelectionPanel"), 1.0) << screen;

        tap(run, "BrownModeButton");
        EXPECT_EQ(run.alpha("BrownLevelSelectionPanelPanel"), 1.0) << screen;
        // The point tapped is the button's own centre, which lies under the cover for level 1, so
        // the button must not receive it.
        tap(run, "BrownLevel2Button");
        EXPECT_EQ(sceneIndex(run), 0) << "level 2 is covered until level 1 is won, " << screen;
        EXPECT_EQ(run.alpha("BrownLevelSelectionPanelPanel"), 1.0) << screen;
        tap(run, "BrownLevel1Button");
        EXPECT_EQ(sceneIndex(run), 1) << screen;
    }
}

TEST(InterfaceTaps, AHiddenPanelsButtonsTakeNoTaps) {
    RunnerFixture run;
    // The answer has to be stored before the scene loads, because the menu picks its first panel
    // from it: with 1 it opens on the main menu.
    run(R"({"do":"setpref","key":"GDPR","value":1})");
    run(R"({"do":"load","scene":0})");
    // The rejection screen's "ask again" button lies where the main menu shows nothing.
    const json hidden = centreOf(run, "RejectionYesButton");
    // Guards the test's own premise. If the hidden button's centre lay within a visible one, the
    // tap would press that instead and prove nothing about hidden panels.
    for (const char* shown : {"PlayButton", "PromotedMarshButton", "PromotedDeltaButton",
                              "PromotedReefButton", "PromotedDuneButton", "PromotedLagoonButton",
                              "RateButton", "MoreButton", "FollowButton", "PrivacyButton"}) {
        const json rect = run(R"({"do":"rect","object":")" + std::string(shown) + "\"}");
        const bool inside = hidden[0] >= rect["min"][0] && hidden[0] <= rect["max"][0] &&
                            hidden[1] >= rect["min"][1] && hidden[1] <= rect["max"][1];
        ASSERT_FALSE(inside) << "the hidden button lies over " << shown;
    }
    tapAt(run, hidden);
    run.frames(1);
    // Had the hidden button taken the tap, the consent question would be showing and GDPR would
    // have become 0, so these three checks would fail.
    EXPECT_EQ(run.alpha("MainMenuPanel"), 1.0);
    EXPECT_EQ(run.alpha("gdprscene"), 0.0);
    EXPECT_EQ(run(R"({"do":"pref","key":"GDPR"})"), 1);
    // The privacy button opens the dialog, which then takes the taps over the whole screen.
    tap(run, "PrivacyButton");
    EXPECT_TRUE(run(R"({"do":"active","object":"PrivacyDialog"})").get<bool>());
    // The same button is tapped again once the dialog is closed, and then it works, which shows
    // that the dialog alone was in the way.
    tap(run, "PlayButton");
    EXPECT_EQ(run.alpha("MainMenuPanel"), 1.0) << "the dialog is in front of the Play button";
    tap(run, "PrivacyDialogRejectButton");
    EXPECT_FALSE(run(R"({"do":"active","object":"PrivacyDialog"})").get<bool>());
    tap(run, "PlayButton");
    EXPECT_EQ(run.alpha("ModesSelectionPanel"), 1.0);
}

TEST(InterfaceTaps, TheLevelsButtonsPauseResumeAndLeadOnAfterAWin) {
    RunnerFixture run;
    run(R"({"do":"load","scene":1})");
    tap(run, "PauseButton");
    EXPECT_EQ(run.alpha("PausedPanel"), 1.0);
    // Game time stands still here, yet frames still run and taps are still handled; otherwise the
    // resume button below could not work.
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 0.0);
    tap(run, "NitroButton");
    EXPECT_FALSE(run.flag("IsNitrosOn").get<bool>()) << "the pause panel lies over the play panel";
    tap(run, "PausedResumeButton");
    EXPECT_EQ(run.alpha("GamePlayPanel"), 1.0);
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 1.0);

    tap(run, "SoundOffButton");
    EXPECT_TRUE(
        run(R"({"do":"get","object":"InterfaceCamera","component":"AudioSource","field":"mute"})")
            .get<bool>());
    tap(run, "SoundOnButton");
    EXPECT_FALSE(
        run(R"({"do":"get","object":"InterfaceCamera","component":"AudioSource","field":"mute"})")
            .get<bool>());

    // With no enemies left the level counts as won. The success panel comes up after a delay,
    // hence the 3.5 seconds before it is checked.
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    run.seconds(3.5);
    // An assertion, because the next tap only makes sense with the success panel showing.
    ASSERT_EQ(run.alpha("LaveledSuccess"), 1.0);
    tap(run, "SuccessNextButton");
    EXPECT_EQ(sceneIndex(run), 2);
}

TEST(InterfaceTaps, OneThumbDragsTheStickWhileTheOtherTapsNitro) {
    RunnerFixture run;
    run(R"({"do":"screen","w":1600,"h":900})");
    run(R"({"do":"load","scene":1})");
    // Read after the screen size is set, since centre and radius are in that screen's pixels.
    const json circle = run(R"({"do":"rect","object":"Joystick"})");
    const double cx = circle["centre"][0].get<double>(), cy = circle["centre"][1].get<double>();
    const double radius = circle["radius"].get<double>();
    const auto joystick = [&](const char* field) {
        return run(R"({"do":"get","object":"Joystick","component":"Joystick","field":")" +
                   std::string(field) + "\"}");
    };
    // Screen y grows downwards but the stick's y grows upwards: half a radius above the centre
    // gives a deflection of +0.5.
    touch(run, 1, "down", cx, cy - radius * 0.5);
    run.frames(1);
    EXPECT_TRUE(joystick("held").get<bool>());
    EXPECT_NEAR(joystick("deflection")[1].get<double>(), 0.5, 1e-3);

    // Three radii to the right is far outside the circle. The finger keeps its hold, and the
    // deflection is limited to length 1, so (3, 0) reads as (1, 0).
    touch(run, 1, "move", cx + radius * 3, cy);
    // Sent before the frame runs, so the drag and the second finger's tap are handled together.
    tapAt(run, centreOf(run, "NitroButton"), 2);
    run.frames(1);
    EXPECT_TRUE(run.flag("IsNitrosOn").get<bool>());
    EXPECT_TRUE(joystick("held").get<bool>());
    EXPECT_NEAR(joystick("deflection")[0].get<double>(), 1.0, 1e-3);
    EXPECT_NEAR(joystick("deflection")[1].get<double>(), 0.0, 1e-3);

    touch(run, 1, "up", cx + radius * 3, cy);
    run.frames(1);
    EXPECT_FALSE(joystick("held").get<bool>());
    // Compared exactly, with no tolerance: letting go sets the stick to zero and does not leave a
    // small remainder.
    EXPECT_EQ(joystick("deflection"), json::array({0, 0}));
}

TEST(InterfaceTaps, ThePauseButtonTakesTheStickAwayFromTheThumbHoldingIt) {
    RunnerFixture run;
    run(R"({"do":"load","scene":1})");
    const json circle = run(R"({"do":"rect","object":"Joystick"})");
    const double cx = circle["centre"][0].get<double>(), cy = circle["centre"][1].get<double>();
    touch(run, 1, "down", cx, cy - 20);
    run.frames(1);
    // Finger 1 has sent no "up", so it is still down while finger 2 pauses.
    tapAt(run, centreOf(run, "PauseButton"), 2);
    run.frames(1);
    // One "inspect" answer gives both the object's active state and its fields, so the hold is
    // seen to be dropped while the stick is switched off.
    const json stick = run(R"({"do":"inspect","object":"Joystick"})");
    EXPECT_FALSE(stick["active"].get<bool>());
    EXPECT_FALSE(stick["components"][0]["fields"]["held"].get<bool>());
    // Finger 1 is still down when play resumes. Only a new "down" may take the stick.
    tap(run, "PausedResumeButton");
    run.frames(1);
    EXPECT_FALSE(run(R"({"do":"get","object":"Joystick","component":"Joystick","field":"held"})")
                     .get<bool>())
        << "the thumb still on the glass does not grab the stick again";
    touch(run, 1, "up", cx, cy);
    run.frames(1);
}

TEST(InterfaceTaps, TheKeysDriveTheStickOnTheDesktop) {
    RunnerFixture run;
    run(R"({"do":"load","scene":1})");
    // An arrow and a letter are mixed on purpose: both sets of keys feed the same stick.
    run(R"({"do":"key","key":"Up","held":true})");
    run(R"({"do":"key","key":"D","held":true})");
    run.seconds(0.25);  // a key slides the stick out over a quarter second
    const json deflection =
        run(R"({"do":"get","object":"Joystick","component":"Joystick","field":"deflection"})");
    // Up and right together would be (1, 1), of length 1.414; scaled to length 1 each part is 1 /
    // 1.414 = 0.7071, so a diagonal is no faster than a straight push.
    EXPECT_NEAR(deflection[0].get<double>(), 0.7071, 1e-3);
    EXPECT_NEAR(deflection[1].get<double>(), 0.7071, 1e-3);
    run(R"({"do":"key","key":"Up","held":false})");
    run(R"({"do":"key","key":"D","held":false})");
    run.frames(1);
    EXPECT_FALSE(run(R"({"do":"get","object":"Joystick","component":"Joystick","field":"held"})")
                     .get<bool>());
}

TEST(InterfaceTaps, BadInputCommandsAreRefused) {
    RunnerFixture run;
    // In order: a zero width, a missing height, a missing y, an unknown phase, a missing `held`, a
    // number where true or false is due, and an object that does not exist.
    for (const char* command :
         {R"({"do":"screen","w":0,"h":720})", R"({"do":"screen","w":1280})",
          R"({"do":"tap","x":1})", R"({"do":"touch","id":1,"phase":"hover","x":1,"y":1})",
          R"({"do":"key","key":"Up"})", R"({"do":"key","key":"Up","held":1})",
          R"({"do":"rect","object":"NoSuchThing"})"}) {
        EXPECT_FALSE(run.answer(command)["ok"].get<bool>()) << command;
    }
}

}  // namespace
}  // namespace rb
