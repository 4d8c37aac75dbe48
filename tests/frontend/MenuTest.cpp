// The menu as a player meets it, through the scenario runner on the real menu scene: the
// consent question at first launch, the modes and their levels, the lock covers that progress
// lifts, the outbound links and the swinging menu camera.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>

#include "frontend/MenuPanels.h"
#include "riverbite/Game.h"
#include "support/EngineFixture.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::RunnerFixture;

// The menu panel showing, or "" when none is, failing when more than one is.
std::string shownPanel(RunnerFixture& run) {
    std::string shown;
    for (const char* name : kMenuPanels) {
        const double alpha = run.alpha(name);
        // Only an alpha of exactly 0 counts as hidden. A panel caught at 0.5 counts as showing and
        // fails the next check, so half-faded panels do not slip through.
        if (alpha == 0.0) continue;
        EXPECT_EQ(alpha, 1.0) << name;
        // The check does not stop the loop, so with two panels up the test fails and the later
        // name in kMenuPanels is returned.
        EXPECT_EQ(shown, "") << "both " << shown << " and " << name << " are showing";
        shown = name;
    }
    // An empty result speaks only for the panels in kMenuPanels; something outside that list may
    // still be on screen.
    return shown;
}

// Calls the method straight on the component, with no tap, so covers and hidden panels do not get
// in the way. The command is built by joining text, so the names must not contain quotes or
// backslashes.
void call(RunnerFixture& run, const std::string& object, const std::string& component,
          const std::string& method) {
    run(R"({"do":"call","object":")" + object + R"(","component":")" + component +
        R"(","method":")" + method + "\"}");
}

void menu(RunnerFixture& run, const std::string& method) {
    call(run, "MenuController", "MainMenu", method);
}

// Reads the texture on the shared material, which is what is seen, and not the chosen mode. The
// two can differ, as they do after a preview.
std::string skin(RunnerFixture& run) {
    return run.game->engine().assets().material("CrocodileSkin")->mainTexture.name;
}

// The names of the objects in one of the menu's cover lists.
std::vector<std::string> coverList(RunnerFixture& run, const std::string& field) {
    return run(R"({"do":"get","object":"MenuController","component":"MainMenu","field":")" + field +
               "\"}")
        .get<std::vector<std::string>>();
}

// The entries of a cover list that are switched off.
std::set<int> hiddenCovers(RunnerFixture& run, const std::string& field) {
    // Entries are counted from 0 while levels and slots are counted from 1: the cover lifted by
    // slot 55 is entry 54.
    std::set<int> hidden;
    const std::vector<std::string> names = coverList(run, field);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!run(R"({"do":"active","object":")" + names[i] + "\"}").get<bool>()) {
            hidden.insert(static_cast<int>(i));
        }
    }
    return hidden;
}

TEST(MenuConsent, FirstLaunchAsksAndAnAcceptanceIsKeptForTheNextStart) {
    // Both games below are given this one directory, so the second can know of the acceptance only
    // through what the first wrote there.
    const auto dir = test::makeTempDirectory("riverbite-consent");
    {
        // The inner block ends the first game before the second one starts on the same directory.
        RunnerFixture run(dir);
        run.frames(1);
        EXPECT_EQ(shownPanel(run), "gdprscene");
        call(run, "MenuController", "CONSENTCALL", "IACCEPT");
        EXPECT_EQ(run(R"({"do":"pref","key":"GDPR"})"), 1);
        // Saved at once, before the frame ends.
        std::ifstream file(dir / "settings.json");
        // The first game is still running here, so a save made only on closing would not pass.
        ASSERT_TRUE(file.good());
        // A missing key reads as 0 and fails the comparison instead of throwing.
        EXPECT_EQ(json::parse(file).value("GDPR", 0), 1);
        EXPECT_EQ(shownPanel(run), "MainMenuPanel");
        // The size is tested first, so calls[0] is not read from an empty list.
        EXPECT_TRUE(run.ads.calls.size() == 1 && run.ads.calls[0] == "preload")
            << "the consent screen tells the advertising layer nothing";
    }
    RunnerFixture next(dir);
    next.frames(1);
    EXPECT_EQ(shownPanel(next), "MainMenuPanel");
    EXPECT_FALSE(next(R"({"do":"active","object":"PrivacyDialog"})").get<bool>());
    // The game is let go before its directory is deleted, so it is no longer using the files.
    next.game.reset();
    std::filesystem::remove_all(dir);
}

TEST(MenuConsent, LeavingTheRejectionScreenSettlesNothing) {
    RunnerFixture run;
    run.frames(1);
    call(run, "MenuController", "CONSENTCALL", "RejectGdpr");
    EXPECT_EQ(shownPanel(run), "gdprrejectscene");
    call(run, "MenuController", "CONSENTCALL", "nofromrejectiongdp");
    EXPECT_EQ(shownPanel(run), "MainMenuPanel");
    // Null means the key is absent. That is not the same as a stored 0, which the end of this test
    // expects after asking again.
    EXPECT_TRUE(run(R"({"do":"pref","key":"GDPR"})").is_null());

    // A level and back: the question comes again.
    menu(run, "BrownLevel1");
    run.frames(1);
    ASSERT_EQ(run(R"({"do":"state"})")["scene"], 1);
    run.callGamePlay("MainmenuButton");
    // The first frame ends with the change of scene and the second starts the menu, which is when
    // the panel is chosen.
    run.frames(2);
    ASSERT_EQ(run(R"({"do":"state"})")["scene"], 0);
    // With no answer stored, the menu asks again just as at the first launch.
    EXPECT_EQ(shownPanel(run), "gdprscene");

    // Asking again stores an open question, present and 0.
    call(run, "MenuController", "CONSENTCALL", "RejectGdpr");
    call(run, "MenuController", "CONSENTCALL", "yesfromrejectiongdp");
    EXPECT_EQ(shownPanel(run), "gdprscene");
    EXPECT_EQ(run(R"({"do":"pref","key":"GDPR"})"), 0);
}

TEST(MenuConsent, AnyOtherStoredAnswerLeavesThePanelsAsTheSceneMadeThem) {
    RunnerFixture run;
    // 2 is neither the open question (0) nor the settled answer (1), so the menu matches no case
    // and shows none of its panels.
    run(R"({"do":"setpref","key":"GDPR","value":2})");
    run(R"({"do":"load","scene":0})");
    EXPECT_EQ(shownPanel(run), "");
    EXPECT_FALSE(run(R"({"do":"active","object":"PrivacyDialog"})").get<bool>());
    // The odd value is left as it was and not corrected to 0 or 1.
    EXPECT_EQ(run(R"({"do":"pref","key":"GDPR"})"), 2);
}

TEST(MenuConsent, ThePrivacyDialogIsOpenedFromTheMainMenuAndItsAnswersSettleTheQuestion) {
    struct Case {
        const char* method;
        std::vector<std::string> adCalls;  // after the menu's pre-load
    };
    // Both answers store 1, so the preference cannot tell them apart; the calls to the advertising
    // layer can. Accepting adds forceGdpr and then grantConsent, rejecting adds nothing.
    const Case cases[] = {{"IACCEPT", {"preload", "forceGdpr", "grantConsent"}},
                          {"rejectiongdp", {"preload"}}};
    for (const Case& c : cases) {
        RunnerFixture run;
        run.frames(1);
        // Leaves a panel other than the main menu showing, so the check after the answer can tell
        // that the dialog closes without changing the panel beneath.
        menu(run, "Play");  // the dialog opens over any panel
        call(run, "MenuController", "gdprdialog", "SHOWDIALOGE");
        EXPECT_TRUE(run(R"({"do":"active","object":"PrivacyDialog"})").get<bool>());
        call(run, "MenuController", "gdprdialog", c.method);
        EXPECT_FALSE(run(R"({"do":"active","object":"PrivacyDialog"})").get<bool>()) << c.method;
        EXPECT_EQ(run(R"({"do":"pref","key":"GDPR"})"), 1) << c.method;
        // The whole list is compared, order included, and before the scene is loaded again, so it
        // holds a single "preload".
        EXPECT_EQ(run.ads.calls, c.adCalls) << c.method;
        EXPECT_EQ(shownPanel(run), "ModesSelectionPanel") << c.method;

        // Loading the menu again shows that either answer settles the question: no consent panel
        // and no dialog come back.
        run(R"({"do":"load","scene":0})");
        EXPECT_EQ(shownPanel(run), "MainMenuPanel") << c.method;
        EXPECT_FALSE(run(R"({"do":"active","object":"PrivacyDialog"})").get<bool>());
    }
}

TEST(MenuModes, TheRedModeTravelsIntoTheLevelAndAWinThereUncoversTheNextLevel) {
    RunnerFixture run;
    run(R"({"do":"setpref","key":"GDPR","value":1})");
    run(R"({"do":"load","scene":0})");
    menu(run, "RedModeButton");
    // Modes are numbered from 0 in menu order, brown to red, so red is 4.
    EXPECT_EQ(run.flag("selectcrocodiletexture"), 4);
    EXPECT_EQ(skin(run), "croc_red");
    EXPECT_EQ(shownPanel(run), "RedLevelSelectionPanelPanel");

    // The handler is named after brown in every mode and loads scene 7 for all of them. The mode
    // kept in the flag makes it slot 12 x 4 + 7 = 55.
    menu(run, "BrownLevel7");
    EXPECT_EQ(shownPanel(run), "LoadingPanel") << "shown while the level loads";
    run.frames(2);  // the scene changes at the end of the first, and starts in the second
    ASSERT_EQ(run(R"({"do":"state"})")["scene"], 7);
    EXPECT_EQ(run.flag("selectcrocodiletexture"), 4);
    EXPECT_EQ(skin(run), "croc_red");

    // Emptying the enemy count wins the level without playing it; the frames after it let the
    // level notice and store the win.
    run(R"({"do":"set","object":"InterfaceCamera","component":"GamePlay","field":"TotalEnmyes","value":0})");
    run.frames(2);
    json prefs = run(R"({"do":"prefs"})");
    // Beside the progress key, the win's best run, kept under the same slot.
    EXPECT_EQ(prefs.erase("BestTimeMs55") + prefs.erase("BestHealth55"), 2u);
    // With those two gone the rest must match exactly, so a win that wrote any further key would
    // fail here.
    EXPECT_EQ(prefs, (json{{"GDPR", 1}, {"PPFiftyFive", 55}}));

    run.callGamePlay("MainmenuButton");
    run.frames(2);
    ASSERT_EQ(run(R"({"do":"state"})")["scene"], 0);
    EXPECT_EQ(skin(run), "croc_brown") << "the menu always shows the brown skin";
    EXPECT_EQ(run.flag("selectcrocodiletexture"), 4) << "the mode is kept";
    // Slot 55 lifts entry 54, the cover over red's level 8, and no other.
    EXPECT_EQ(hiddenCovers(run, "levels"), (std::set<int>{54}));
    // A mode cover goes only with a mode's twelfth level, and slot 55 is a seventh, so none is
    // lifted.
    EXPECT_TRUE(hiddenCovers(run, "levels13").empty());
    EXPECT_EQ(run(R"({"do":"state"})")["timeScale"], 1.0) << "the level's ending stopped time";
}

TEST(MenuModes, ALockedModeButtonOnlyPreviewsItsSkin) {
    RunnerFixture run;
    run(R"({"do":"setpref","key":"GDPR","value":1})");
    run(R"({"do":"load","scene":0})");
    menu(run, "Play");
    // The locked variant has a handler of its own. It changes the skin, but the mode stays 0 and
    // the panel stays up.
    menu(run, "GreenModeButtonLOCK");
    EXPECT_EQ(skin(run), "croc_green");
    EXPECT_EQ(run.flag("selectcrocodiletexture"), 0);
    EXPECT_EQ(shownPanel(run), "ModesSelectionPanel");
    // The unlocked button's handler is called directly, although blue is still covered for a
    // finger. It both previews and chooses: the mode becomes 1.
    menu(run, "BlueModeButton");
    EXPECT_EQ(skin(run), "croc_blue");
    EXPECT_EQ(run.flag("selectcrocodiletexture"), 1);
}

TEST(MenuCovers, OnlyAKeyHoldingExactlyItsSlotLiftsItsCovers) {
    struct Case {
        std::vector<std::pair<const char*, int>> keys;
        std::set<int> levels, levels13;
    };
    // Slot n lifts entry n - 1 of `levels`, and a multiple of 12 also lifts entry n / 12 - 1 of
    // `levels13`: 36 gives 35 and 2, 60 gives 59 and 4. PPTwo holding 3 or 1 lifts nothing, not
    // even the cover that the value itself would name.
    const Case cases[] = {
        {{}, {}, {}},
        {{{"PPThirtySix", 36}}, {35}, {2}},
        {{{"PPTwo", 3}}, {}, {}},
        {{{"PPTwo", 1}}, {}, {}},
        {{{"PPFive", 5}}, {4}, {}},
        {{{"PPOne", 1}, {"PPSixty", 60}, {"PPNinteen", 19}}, {0, 18, 59}, {4}},
    };
    for (const Case& c : cases) {
        // A new game for each case, so keys from one do not lift covers in the next.
        RunnerFixture run;
        // The keys must be in place before the scene is loaded below, since the menu sets its
        // covers as it starts.
        for (const auto& [key, value] : c.keys) {
            run(R"({"do":"setpref","key":")" + std::string(key) + R"(","value":)" +
                std::to_string(value) + "}");
        }
        run(R"({"do":"load","scene":0})");
        // Failures are labelled by the case's first key only, which is enough to tell these cases
        // apart.
        const std::string what = c.keys.empty() ? "no keys" : c.keys[0].first;
        EXPECT_EQ(hiddenCovers(run, "levels"), c.levels) << what;
        EXPECT_EQ(hiddenCovers(run, "levels13"), c.levels13) << what;
    }
}

TEST(MenuNavigation, TheThirteenthLevelShowsItsNoticeAndItsBackButtonLeadsToTheMainMenu) {
    RunnerFixture run;
    run(R"({"do":"setpref","key":"GDPR","value":1})");
    run(R"({"do":"load","scene":0})");
    menu(run, "GreenModeButton");
    // The back buttons go up one step at a time: levels to modes, then modes to the main menu.
    menu(run, "LevelSelectionBackButton");
    EXPECT_EQ(shownPanel(run), "ModesSelectionPanel");
    menu(run, "Modesbackbutton");
    EXPECT_EQ(shownPanel(run), "MainMenuPanel");

    // The level 13 button's own handlers: the game's, then the notice's.
    run(R"({"do":"call","object":"GreenLevel13Button","component":"Button","method":"click"})");
    // The notice is not one of kMenuPanels, so shownPanel finds nothing while the notice is up;
    // its alpha is checked separately.
    EXPECT_EQ(shownPanel(run), "");
    EXPECT_EQ(run.alpha("CommingSoonPanel"), 1.0);
    run(R"({"do":"call","object":"CommingSoonBackButton","component":"Button","method":"click"})");
    // A click runs all of the button's handlers: one brings the main menu back and the notice has
    // to go as well.
    EXPECT_EQ(shownPanel(run), "MainMenuPanel");
    EXPECT_EQ(run.alpha("CommingSoonPanel"), 0.0);
}

TEST(MenuLinks, EveryLinkHandlerOpensItsAddressOnceAndChangesNothingElse) {
    // The common start of the store addresses; each case adds the last part of an app's
    // identifier.
    const std::string details = "riverbite-store://details?id=studio.riverbite.";
    struct Case {
        int scene;
        const char* object;
        const char* component;
        const char* method;
        std::string address;
    };
    // The same promotions appear in the menu (scene 0) and in a level (scene 3) on different
    // components, so each is listed for both and must give the same address.
    const Case cases[] = {
        {0, "MenuController", "MainMenu", "Rate", details + "game"},
        {0, "MenuController", "MainMenu", "More",
         "riverbite-store://search?publisher=Riverbite%20Studio"},
        {0, "MenuController", "MainMenu", "Facebook",
         "https://social.riverbite.invalid/riverbite-studio"},
        {0, "MenuController", "MainMenu", "Icon1", details + "marsh"},
        {0, "MenuController", "MainMenu", "Icon2", details + "delta"},
        {0, "MenuController", "MainMenu", "Icon3", details + "reef"},
        {0, "MenuController", "MainMenu", "Icon4", details + "dune"},
        {0, "MenuController", "MainMenu", "promoicon", details + "lagoon"},
        {0, "MenuController", "CONSENTCALL", "PRIVACYPOLICY", "privacy.html#consent"},
        {0, "MenuController", "gdprdialog", "privacypolicy", "privacy.html#dialog"},
        {3, "InterfaceCamera", "GamePlay", "RateButton", details + "game"},
        {3, "InterfaceCamera", "GamePlay", "Icon1", details + "marsh"},
        {3, "InterfaceCamera", "GamePlay", "Icon2", details + "delta"},
        {3, "InterfaceCamera", "GamePlay", "Icon3", details + "reef"},
        {3, "InterfaceCamera", "GamePlay", "Icon4", details + "dune"},
        {3, "InterfaceCamera", "GamePlay", "promoicon", details + "lagoon"},
    };
    // Everything a link handler must leave alone.
    const auto snapshot = [](RunnerFixture& run, int scene) {
        json state = {{"prefs", run(R"({"do":"prefs"})")},
                      {"timeScale", run(R"({"do":"state"})")["timeScale"]},
                      {"flags", json::object()}};
        // The flags come from the game's own table, so a flag added there is compared without a
        // change here.
        for (const GameFlag& flag : gameFlags()) {
            state["flags"][flag.name] =
                run(R"({"do":"flag","name":")" + std::string(flag.name) + "\"}");
        }
        // Each scene has its own panels, so the list depends on the scene. The menu's comes from
        // kMenuPanels, but the level's is written out here and needs a new entry when a level
        // panel is added.
        const std::vector<std::string> panels =
            scene == 0
                ? std::vector<std::string>(kMenuPanels.begin(), kMenuPanels.end())
                : std::vector<std::string>{"GamePlayPanel",  "PausedPanel",     "LaveledFailed",
                                           "LaveledSuccess", "CloudeHintPanel", "CommingSoonPanel"};
        for (const std::string& panel : panels) state["panels"][panel] = run.alpha(panel);
        return state;
    };
    for (const Case& c : cases) {
        RunnerFixture run;
        run(R"({"do":"load","scene":)" + std::to_string(c.scene) + "}");
        // No frame runs between this snapshot and the one after the call, so any difference comes
        // from the handler itself.
        const json before = snapshot(run, c.scene);
        call(run, c.object, c.component, c.method);
        // Comparing with a list of one entry checks the address and also that it was opened once
        // only.
        EXPECT_EQ(run.links.opened, std::vector<std::string>{c.address})
            << c.component << "." << c.method;
        EXPECT_EQ(snapshot(run, c.scene), before) << c.component << "." << c.method;
    }
}

TEST(MenuCamera, SwingsAboutAHundredDegreesInFiveSecondsThenStandsStill) {
    RunnerFixture run;
    run(R"({"do":"load","scene":0})");
    // Read once, as the fixed point that both measurements below are taken from.
    const json target = run(R"({"do":"position","object":"MenuCrocodile"})");
    // The angle in the ground plane, from x and z, in degrees from -180 to 180. Height plays no
    // part.
    const auto bearing = [&]() {
        const json p = run(R"({"do":"position","object":"MenuCamera"})");
        return std::atan2(p[2].get<double>() - target[2].get<double>(),
                          p[0].get<double>() - target[0].get<double>()) *
               180.0 / M_PI;
    };
    const auto distance = [&]() {
        const json p = run(R"({"do":"position","object":"MenuCamera"})");
        return std::hypot(p[0].get<double>() - target[0].get<double>(),
                          p[2].get<double>() - target[2].get<double>());
    };
    const double startBearing = bearing();
    const double startDistance = distance();
    // A second longer than the swing, so the camera has come to rest before it is measured.
    run.seconds(6.0);
    double turned = std::fmod(std::fabs(bearing() - startBearing), 360.0);
    // The bearing jumps at 180 degrees: a swing from 170 by 100 ends at -90, a difference of 260,
    // which folds to 360 - 260 = 100. The direction of the swing is not tested.
    if (turned > 180.0) turned = 360.0 - turned;
    EXPECT_NEAR(turned, 100.0, 1.0);
    // An equal distance at both ends shows that the camera circles the crocodile and does not
    // drift towards it or away.
    EXPECT_NEAR(distance(), startDistance, 1e-3);
    const double stopped = bearing();
    run.seconds(10.0);
    // Far tighter than the one degree allowed for the swing, so even a slow creep over these ten
    // seconds would fail.
    EXPECT_NEAR(bearing(), stopped, 1e-6) << "still after its five seconds";
}

}  // namespace
}  // namespace rb
