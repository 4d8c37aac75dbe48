// How a level ends, as the player sees it: from the frame the level is lost or won the camera
// circles the crocodile, the stick is taken away and the crocodile plays its death clip once;
// 3 seconds of game time later the game stops and the outcome panel shows (after the last
// level, no level panel: the scene's own end-of-game panel leads back to the menu).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/RunnerFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::RunnerFixture;

// The end-of-game panel is left out because only the last level has it; tests read its alpha
// separately. shownPanels answers in this order.
const std::vector<std::string> kLevelPanels = {"GamePlayPanel",   "PausedPanel",
                                               "LaveledFailed",   "LaveledSuccess",
                                               "CloudeHintPanel", "CommingSoonPanel"};

// Finds the component by its type name in what `inspect` lists. A missing component fails the test
// as well as returning false, so an EXPECT_FALSE on the result cannot pass just because the
// component is absent.
bool componentEnabled(RunnerFixture& run, const std::string& object, const std::string& type) {
    const json inspected = run(R"({"do":"inspect","object":")" + object + "\"}");
    for (const json& component : inspected["components"]) {
        if (component["type"] == type) return component["enabled"].get<bool>();
    }
    ADD_FAILURE() << object << " has no " << type;
    return false;
}

// Returned as json because the fields differ in type: `clip` is compared as a string, `plays` is
// read as a number.
json crocodileAnimation(RunnerFixture& run, const std::string& field) {
    return run(R"({"do":"get","object":"Crocodile","component":"Animation","field":")" + field +
               "\"}");
}

json joystickField(RunnerFixture& run, const std::string& field) {
    return run(R"({"do":"get","object":"Joystick","component":"Joystick","field":")" + field +
               "\"}");
}

// The panels shown now, by name.
std::vector<std::string> shownPanels(RunnerFixture& run) {
    std::vector<std::string> shown;
    for (const std::string& panel : kLevelPanels) {
        // Only a fully opaque panel counts, so one at any alpha below 1 is reported as not shown.
        if (run.alpha(panel) == 1.0) shown.push_back(panel);
    }
    return shown;
}

// Plays a level past its hint with the splashes showing, as while swimming.
void playUntilSwimming(RunnerFixture& run, int scene) {
    // The five seconds let the hint pass. The water flag is set before the stick is pressed, and
    // the final assertion confirms that the splash is on; without it, the later checks that the
    // ending hides the splashes would prove nothing.
    run(R"({"do":"load","scene":)" + std::to_string(scene) + "}");
    run.seconds(5.0);
    run(R"({"do":"setflag","name":"Enterwater","value":true})");
    run(R"({"do":"call","object":"Crocodile","component":"Crocodile","method":"Joystickpressed"})");
    ASSERT_TRUE(run(R"({"do":"active","object":"LeftWater"})").get<bool>());
}

// Everything the ending step changes, checked together. Call it on the frame health runs out for a
// loss, but one frame after the win for a win.
void expectEndingStepHasRun(RunnerFixture& run) {
    EXPECT_TRUE(componentEnabled(run, "MainCamera", "CameraRotateArroundCrocodile"));
    EXPECT_FALSE(componentEnabled(run, "MainCamera", "SmoothFollow"));
    EXPECT_FALSE(joystickField(run, "verticalEnabled").get<bool>());
    EXPECT_FALSE(joystickField(run, "horizontalEnabled").get<bool>());
    EXPECT_FALSE(run(R"({"do":"active","object":"Joystick"})").get<bool>());
    EXPECT_FALSE(run(R"({"do":"active","object":"LeftWater"})").get<bool>());
    EXPECT_FALSE(run(R"({"do":"active","object":"RightWater"})").get<bool>());
    EXPECT_EQ(crocodileAnimation(run, "clip"), "Die");
}

TEST(LevelEndings, ALostLevelOrbitsAtOnceAndShowsOnlyTheFailedPanelThreeSecondsLater) {
    RunnerFixture run;
    playUntilSwimming(run, 4);
    run(R"({"do":"setflag","name":"palyerhealth","value":0.001})");
    run.frames(1);  // this frame's drain takes health below 0
    ASSERT_TRUE(run.gamePlay("LevelFailed").get<bool>());
    expectEndingStepHasRun(run);
    // The count is taken once the clip has started, so the later comparison catches a replay
    // whatever the count was before.
    const int diePlays = crocodileAnimation(run, "plays").get<int>();

    // 2.9 and then 0.15 seconds bracket the three-second wait: nothing may have changed at 2.9,
    // and all of it must have by 3.05.
    run.seconds(2.9);
    EXPECT_EQ(crocodileAnimation(run, "plays"), diePlays) << "Die plays once, not on every frame";
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 1.0);
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"GamePlayPanel"});

    run.seconds(0.15);
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 0.0);
    EXPECT_TRUE(
        run(R"({"do":"get","object":"InterfaceCamera","component":"AudioSource","field":"mute"})")
            .get<bool>());
    EXPECT_TRUE(run.flag("CrySound").get<bool>());
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"LaveledFailed"});
}

TEST(LevelEndings, AWonLevelOrbitsFromTheNextFrameAndShowsOnlyTheSuccessPanel) {
    RunnerFixture run;
    playUntilSwimming(run, 7);
    // This field counts down the prey still to be caught, so 0 wins the level without a hunt.
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    run.frames(1);
    ASSERT_TRUE(run.gamePlay("LevelComplete").get<bool>());
    EXPECT_TRUE(run(R"({"do":"active","object":"Joystick"})").get<bool>())
        << "the failure test, which runs the ending step, comes before the success test";
    // The win was noticed after this frame's failure test had gone by, so the ending step first
    // runs on the following frame.
    run.frames(1);
    expectEndingStepHasRun(run);

    run.seconds(2.9);
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"GamePlayPanel"});
    run.seconds(0.15);
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 0.0);
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"LaveledSuccess"});
    // `answer` gives the whole reply with its `ok` field, so the refusal for an absent object can
    // itself be checked.
    EXPECT_FALSE(run.answer(R"({"do":"alpha","object":"EndOfGamePanel"})")["ok"].get<bool>())
        << "only the last level has one";
}

TEST(LevelEndings, WinningTheLastLevelShowsNoLevelPanelButAWayBackToTheMenu) {
    RunnerFixture run;
    playUntilSwimming(run, 12);
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    run.seconds(2.9);
    EXPECT_EQ(run.alpha("EndOfGamePanel"), 0.0) << "not during the ending";
    // This reaches 3.1 seconds after the win was set, which leaves room for the extra frame a win
    // takes to start its ending.
    run.seconds(0.2);
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 0.0);
    // No panel of the common list may show, not even the success panel; the end-of-game panel is
    // outside that list and is checked next.
    EXPECT_TRUE(shownPanels(run).empty());
    EXPECT_EQ(run.alpha("EndOfGamePanel"), 1.0);

    // A tap on its button, on a phone's screen, goes back to the menu.
    run(R"({"do":"screen","w":844,"h":390})");
    // The rectangle is asked for after the screen is resized, so that the tap lands where the
    // button lies at the new size.
    const json button = run(R"({"do":"rect","object":"EndOfGameMenuButton"})");
    run(R"({"do":"tap","x":)" + button["centre"][0].dump() + R"(,"y":)" +
        button["centre"][1].dump() + "}");
    run.frames(2);
    EXPECT_EQ(run(R"({"do":"state"})")["scene"], 0);
}

TEST(LevelEndings, TheEndOfGamePanelWaitsWhileTheLastLevelsEndingIsPausedOrAFailureCameFirst) {
    {
        RunnerFixture run;
        playUntilSwimming(run, 12);
        run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
        run.seconds(1.0);
        // The hidden end-of-game panel lies over the whole screen but takes no touches.
        run(R"({"do":"screen","w":1280,"h":720})");
        // A real tap is used here rather than a call to the pause method, since only a tap can
        // show that the hidden panel lets touches through.
        const json pause = run(R"({"do":"rect","object":"PauseButton"})");
        run(R"({"do":"tap","x":)" + pause["centre"][0].dump() + R"(,"y":)" +
            pause["centre"][1].dump() + "}");
        // One second of the ending has run; five more would pass the three-second mark if the
        // pause did not hold game time still.
        run.seconds(5.0);
        EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 0.0) << "the tap paused the game";
        EXPECT_EQ(run.alpha("EndOfGamePanel"), 0.0) << "paused in the ending";
        EXPECT_EQ(run.alpha("PausedPanel"), 1.0);
    }
    {
        RunnerFixture run;
        playUntilSwimming(run, 12);
        run(R"({"do":"setflag","name":"palyerhealth","value":0.001})");
        run.frames(1);
        // The loss is already registered, so restoring health and clearing the target makes the
        // win condition true while the failure ending is under way. The failure must still decide
        // which panel shows.
        run(R"({"do":"setflag","name":"palyerhealth","value":5.0})");
        run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
        run.seconds(4.0);
        EXPECT_EQ(shownPanels(run), std::vector<std::string>{"LaveledFailed"});
        EXPECT_EQ(run.alpha("EndOfGamePanel"), 0.0) << "the failed panel has its own buttons";
    }
}

TEST(LevelEndings, PausingDuringTheEndingDelaysThePanelByThePauseAndKeepsTheStickHidden) {
    RunnerFixture run;
    playUntilSwimming(run, 4);
    run(R"({"do":"setflag","name":"palyerhealth","value":0.001})");
    run.frames(1);
    // The ending's clock reads 1 second here, stands still through the 7 paused seconds, reaches
    // 2.9 after the later 1.9 and passes 3 with the last 0.2.
    run.seconds(1.0);
    run.callGamePlay("PauseButton");
    run.seconds(7.0);
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"PausedPanel"});
    run.callGamePlay("ResumeButton");
    EXPECT_TRUE(run(R"({"do":"active","object":"Joystick"})").get<bool>())
        << "resume shows the stick";
    // The ending step repeats on each frame, which is what takes the stick away again after
    // resuming.
    run.frames(1);
    EXPECT_FALSE(run(R"({"do":"active","object":"Joystick"})").get<bool>())
        << "hidden again by the next frame";
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"GamePlayPanel"});
    run.seconds(1.9);
    EXPECT_EQ(run.alpha("LaveledFailed"), 0.0);
    run.seconds(0.2);
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"LaveledFailed"});
}

TEST(LevelEndings, AWinFollowedWithinThreeSecondsByLostHealthStillShowsTheSuccessPanel) {
    RunnerFixture run;
    playUntilSwimming(run, 5);
    // Health runs out about one second in, well before the success panel is due at three, so both
    // outcomes are set when checked at two seconds.
    run(R"({"do":"setflag","name":"palyerhealth","value":0.1})");  // one second of health left
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    run.seconds(2.0);
    EXPECT_TRUE(run.gamePlay("LevelFailed").get<bool>());
    EXPECT_TRUE(run.gamePlay("LevelComplete").get<bool>());
    run.seconds(1.5);
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"LaveledSuccess"});
    // A failure ending counted from the loss would be due about four seconds after the win; this
    // wait goes far beyond that.
    run.seconds(10.0);
    EXPECT_EQ(shownPanels(run), std::vector<std::string>{"LaveledSuccess"})
        << "the failure ending never comes";
}

TEST(LevelEndings, TheOrbitTurnsFiftyDegreesASecondAboutWhereTheCrocodileWas) {
    RunnerFixture run;
    run(R"({"do":"load","scene":3})");
    run.seconds(2.0);
    run(R"({"do":"setflag","name":"palyerhealth","value":0.001})");
    run.frames(
        2);  // enabled on the frame health runs out, it starts and records its centre on the next
    const json centre = run(
        R"({"do":"get","object":"MainCamera","component":"CameraRotateArroundCrocodile","field":"point"})");
    // The two positions are compared exactly, so the crocodile must not be moved before this
    // point.
    const json crocodile = run(R"({"do":"position","object":"Crocodile"})");
    EXPECT_EQ(centre, crocodile);
    run(R"({"do":"move","object":"Crocodile","position":[20, 0, 20]})");  // the orbit keeps its
                                                                          // centre

    auto bearing = [&] {
        // With x as the first argument and z as the second, the angle is 0 along +z and grows
        // towards +x. It is measured about the recorded centre, not about the crocodile, which has
        // been moved away.
        const json p = run(R"({"do":"position","object":"MainCamera"})");
        return std::atan2(p[0].get<double>() - centre[0].get<double>(),
                          p[2].get<double>() - centre[2].get<double>()) *
               180.0 / M_PI;
    };
    const double before = bearing();
    // Thirty frames of a thirtieth of a second make one second, so the expected turn is 50
    // degrees.
    run.frames(30, 1.0 / 30.0);
    // The remainder undoes the jump at 180 degrees: a turn from 170 to -140 differs by -310, which
    // becomes 50.
    const double turned = std::remainder(bearing() - before, 360.0);
    EXPECT_NEAR(turned, 50.0, 0.5) << "clockwise seen from above";
    EXPECT_EQ(
        run(R"({"do":"get","object":"MainCamera","component":"CameraRotateArroundCrocodile","field":"point"})"),
        centre);
}

}  // namespace
}  // namespace rb
