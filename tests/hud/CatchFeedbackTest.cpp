// A catch is felt: the counter's card pulses, "+1" rises from the crocodile, the picture
// shakes for a moment, the device is asked to buzz once, and the crocodile thrown by a human
// wears its own skin and thrashes. During the lock-out the stick rests, its ring filling until
// control comes back at 6.5 s, standing still through a pause.
#include <gtest/gtest.h>

#include <string>

#include "anim/Animation.h"
#include "e2e/Player.h"
#include "graphics/MeshRenderer.h"
#include "support/HuntFixture.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "view/Camera.h"

namespace rb {
namespace {

using test::HuntFixture;
using test::Player;

// Negative while the stick is not resting, otherwise the share of the lock-out already served:
// 3.25 s of 6.5 s reads as 0.5. The tests use the sign alone to tell resting from not resting.
float restProgress(HuntFixture& hunt) {
    return hunt(R"({"do":"get","object":"Joystick","component":"Joystick","field":"restProgress"})")
        .get<float>();
}

TEST(CatchFeedback, TheCounterPulsesAPlusOneRisesThePictureShakesAndTheDeviceBuzzesOnce) {
    HuntFixture hunt(4);
    Player player(hunt, {"PhoneLandscape", 844, 390});
    hunt.frames(2);
    // The card is held by reference and so read live, while its resting colour and the label's
    // font size are copied now. The level must not be loaded again in this test, or the references
    // would dangle.
    const Sprite& card = *hunt.object("CatchCounter")->getComponent<Sprite>();
    const Colour restingCard = card.colour;
    const float restingFont = hunt.object("EnemyesLabel")->getComponent<Label>()->fontSize;
    const Camera& camera = *hunt.object("MainCamera")->getComponent<Camera>();
    EXPECT_EQ(hunt.state()["vibration"], 0) << "nothing to feel before a catch";

    // Putting the crocodile on the human makes the catch in the very next frame, which lets the
    // test count the frames of the feedback from there.
    hunt.crocodile().setPosition(hunt.object("Human3")->position());
    hunt.frames(1);
    // The buzz has to be read straight after the catch's frame, as the same reading is expected to
    // be 0 again a moment later.
    EXPECT_GT(hunt.state()["vibration"].get<int>(), 0) << "a buzz for the catch";
    // The pulse and the shake are short, so they are looked at while still running: five frames of
    // 0.02 s.
    hunt.frames(5);  // 0.1 s into the catch
    EXPECT_GT(hunt.object("EnemyesLabel")->getComponent<Label>()->fontSize, restingFont);
    EXPECT_NE(card.colour, restingCard);
    EXPECT_NE(camera.viewOffset, Vec3(0.0f)) << "shaking";
    EXPECT_TRUE(hunt.active("CatchPlusOne"));
    EXPECT_EQ(player.text("CatchPlusOne"), "+1");
    // It rises from the crocodile: above where the crocodile is drawn, and higher above it as it
    // goes. The follow camera is held where it is, or its catching up with the jump onto the
    // human would move everything on the screen.
    hunt.object("MainCamera")->componentNamed("SmoothFollow")->setEnabled(false);
    // Screen y grows downwards, so the crocodile's y minus the label's is positive when the label
    // is higher: 200 - 150 gives a rise of 50. Measuring against the crocodile keeps its own
    // movement out of the result.
    const auto rise = [&hunt] {
        const float crocY =
            hunt(R"({"do":"project","object":"Crocodile"})")["screen"][1].get<float>();
        return crocY - hunt(R"({"do":"rect","object":"CatchPlusOne"})")["centre"][1].get<float>();
    };
    const float firstRise = rise();
    EXPECT_GT(firstRise, 0.0f);
    hunt.seconds(0.3);
    EXPECT_GT(rise(), firstRise);
    EXPECT_EQ(camera.viewOffset, Vec3(0.0f)) << "the shake is short";
    EXPECT_EQ(hunt.state()["vibration"], 0) << "and only one";

    // The colour and font size are compared exactly with the copies taken before the catch, so the
    // pulse must put the resting values back and not merely come close to them.
    hunt.seconds(1.0);
    EXPECT_FALSE(hunt.active("CatchPlusOne"));
    EXPECT_EQ(card.colour, restingCard);
    EXPECT_EQ(hunt.object("EnemyesLabel")->getComponent<Label>()->fontSize, restingFont);
    // One catch must count once, however many frames have passed since.
    EXPECT_EQ(
        hunt(
            R"({"do":"get","object":"CatchFeedback","component":"CatchFeedback","field":"catchesSeen"})"),
        1);
}

TEST(CatchFeedback, TheThrownCrocodileWearsTheSkinOfTheModeAndThrashes) {
    // Pairs the value of the mode flag with the texture name expected on the thrown crocodile.
    for (const auto& [mode, skin] :
         {std::pair{0, "croc_brown"}, std::pair{2, "croc_black"}, std::pair{4, "croc_red"}}) {
        SCOPED_TRACE(skin);
        HuntFixture hunt(1);
        hunt(R"({"do":"setflag","name":"selectcrocodiletexture","value":)" + std::to_string(mode) +
             "}");
        // The fixture loaded the level before the flag was set, so it is loaded again to start
        // with the chosen mode. Objects must be looked up after this line, not before.
        hunt.load(1);
        // Takes the first object tagged as an enemy, so the test does not depend on what the level
        // calls its prey.
        hunt.pounceOn(hunt(R"({"do":"find","tag":"Enemy"})")[0].get<std::string>());
        GameObject* model = hunt.object("CrocodileRagdoll/Body/CrocodileRagdollModel");
        ASSERT_NE(model, nullptr);
        const MeshRenderer& drawn = *model->getComponent<MeshRenderer>();
        GameObject* body = hunt.object("CrocodileModel");
        ASSERT_NE(body, nullptr);
        const MeshRenderer& player = *body->getComponent<MeshRenderer>();
        // The thrown model is compared with the player's own body: both must draw the same mesh,
        // and only then is the skin checked by texture name.
        EXPECT_EQ(drawn.mesh, player.mesh) << "the crocodile's own body, upright";
        EXPECT_EQ(drawn.drawnMaterial()->mainTexture.name, skin);
        EXPECT_EQ(model->getComponent<Animation>()->clip, "Attack");
    }
}

TEST(RestingStick, RestsFromTheCatchUntilControlComesBackAndStandsStillWhilePaused) {
    HuntFixture hunt(4);
    Player player(hunt, {"PhoneLandscape", 844, 390});
    hunt.frames(2);
    EXPECT_LT(restProgress(hunt), 0.0f) << "not resting before a catch";
    hunt.pounceOn("Human3");
    EXPECT_FALSE(hunt.joystickAxesEnabled());
    EXPECT_GE(restProgress(hunt), 0.0f);
    hunt.seconds(3.25);
    EXPECT_NEAR(restProgress(hunt), 0.5f, 0.02f) << "half way through the 6.5 s";

    player.tap("PauseButton", "Pause");
    const float paused = restProgress(hunt);
    // Had these 5 s counted, the rest would have run out during the pause, since only about 3.25 s
    // of it were left.
    hunt.seconds(5.0);
    player.tap("PausedResumeButton", "Resume");
    // The tolerance of 0.01 is 0.065 s of the 6.5 s, about three frames, which leaves room for the
    // tap on the resume button.
    EXPECT_NEAR(restProgress(hunt), paused, 0.01f) << "the wait stands still with game time";

    hunt.seconds(3.0);
    EXPECT_FALSE(hunt.joystickAxesEnabled());
    EXPECT_GT(restProgress(hunt), 0.9f);
    hunt.seconds(0.3);
    EXPECT_TRUE(hunt.joystickAxesEnabled());
    EXPECT_LT(restProgress(hunt), 0.0f) << "control is back, the stick no longer rests";
}

TEST(RestingStick, TheFirstRestAPlayerSeesIsLabelledEatingAndNoLaterOne) {
    for (const test::ScreenSize screen : {test::ScreenSize{"PhoneLandscape", 844, 390},
                                          test::ScreenSize{"PhoneUpright", 390, 844}}) {
        SCOPED_TRACE(screen.name);
        // Each pass needs a hunt with no EatingLabelSeen setting kept from the pass before, or the
        // label would not show on the second screen.
        HuntFixture hunt(4);
        Player player(hunt, screen);
        hunt.frames(2);
        EXPECT_FALSE(hunt.active("EatingLabel"));
        hunt.pounceOn("Human3");
        ASSERT_TRUE(hunt.active("EatingLabel")) << "the first rest is explained";
        EXPECT_EQ(player.text("EatingLabelText"), "Eating\u2026");
        // The setting is already written while the label is showing, not when the rest ends.
        EXPECT_EQ(hunt(R"({"do":"pref","key":"EatingLabelSeen"})"), 1);

        // It stands over the stick, on the screen.
        const nlohmann::json label = hunt(R"({"do":"rect","object":"EatingLabel"})");
        const nlohmann::json stick = hunt(R"({"do":"rect","object":"Joystick"})");
        // With y growing downwards, the label's lower edge is its max and the stick's upper edge
        // is its min, so this keeps the two from overlapping.
        EXPECT_LT(label["max"][1].get<float>(), stick["min"][1].get<float>());
        EXPECT_GE(label["min"][0].get<float>(), 0.0f);
        EXPECT_GE(label["min"][1].get<float>(), 0.0f);
        EXPECT_LE(label["max"][0].get<float>(), screen.w);
        // The centres may differ by up to one stick radius, so the label need not be exactly
        // centred to pass.
        EXPECT_NEAR(label["centre"][0].get<float>(), stick["centre"][0].get<float>(),
                    stick["radius"].get<float>());

        hunt.seconds(3.0);
        EXPECT_TRUE(hunt.active("EatingLabel")) << "for the whole rest";
        // 3.0 + 3.7 = 6.7 s, just past the 6.5 s rest. The progress is asserted first, so that a
        // rest still running is not mistaken for a label that stayed too long.
        hunt.seconds(3.7);
        ASSERT_LT(restProgress(hunt), 0.0f);
        EXPECT_FALSE(hunt.active("EatingLabel")) << "gone with the rest";

        hunt.seconds(3.0);  // past the lock-out's last echoes
        // A different human is caught this time. The stick rests as before, so the label's absence
        // comes from the setting and not from a missing rest.
        hunt.pounceOn("Human1");
        EXPECT_GE(restProgress(hunt), 0.0f) << "the stick rests again";
        EXPECT_FALSE(hunt.active("EatingLabel")) << "but the player knows why by now";
    }
}

}  // namespace
}  // namespace rb
