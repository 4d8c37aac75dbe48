// Catching prey on the real levels: the crocodile touches a prey, the prey is gone and counted,
// the crocodile bites (the stick is taken away, the victim shows in its jaws) and 3 seconds of
// game time later it idles again; 6.5 seconds after the bite the player can steer again.
#include <gtest/gtest.h>

#include <string>

#include "support/HuntFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::HuntFixture;

// The whole log expected from one catch. The leading space belongs to the text, and because the
// array is compared in full, a second message would fail the test too.
const json kCaughtLog = json::array({" Enemy Caught"});

TEST(Catch, AHumanCaughtInLevelFourIsCountedAndBittenForThreeSecondsThenTheStickComesBack) {
    HuntFixture hunt(4);
    hunt.seconds(1.0);
    EXPECT_EQ(hunt.pounceOn("Human2"), kCaughtLog);
    EXPECT_EQ(hunt.object("Human2"), nullptr) << "removed at the end of the frame of the catch";
    // The counter runs down: it holds the prey still to be caught, and the label on the next line
    // has to show the same number.
    EXPECT_EQ(hunt.gamePlay("TotalEnmyes"), 3);
    EXPECT_EQ(hunt(R"({"do":"text","object":"EnemyesLabel"})"), "3");
    EXPECT_TRUE(hunt.flag("CaughtEnemy").get<bool>());
    EXPECT_FALSE(hunt.joystickAxesEnabled());
    EXPECT_TRUE(hunt.active("HumanRagdoll"));
    EXPECT_EQ(hunt.clip(), "Attack");

    // The bite is checked at 2.9 seconds and again at 3.05, on either side of its 3 second end.
    hunt.seconds(2.9);
    EXPECT_TRUE(hunt.flag("CaughtEnemy").get<bool>());
    EXPECT_TRUE(hunt.active("HumanRagdoll"));
    hunt.seconds(0.15);
    EXPECT_FALSE(hunt.flag("CaughtEnemy").get<bool>());
    EXPECT_FALSE(hunt.active("HumanRagdoll"));
    EXPECT_EQ(hunt.clip(), "StandIdle");
    // The end of the bite does not give the stick back. That is a longer wait, also counted from
    // the catch.
    EXPECT_FALSE(hunt.joystickAxesEnabled());

    hunt.seconds(3.35);  // 6.4 s after the bite
    EXPECT_FALSE(hunt.joystickAxesEnabled());
    // 6.55 seconds in total, just past the 6.5 at which the stick returns.
    hunt.seconds(0.15);
    EXPECT_TRUE(hunt.joystickAxesEnabled());
    // Three prey are still to be caught, so the level must not count as won.
    EXPECT_FALSE(hunt.gamePlay("LevelComplete").get<bool>());
}

TEST(Catch, TheOnlyHumanNeededInLevelOneWinsIt) {
    HuntFixture hunt(1);
    hunt.seconds(1.0);
    hunt.pounceOn("Human1");
    EXPECT_EQ(hunt.gamePlay("TotalEnmyes"), 0);
    EXPECT_TRUE(hunt.gamePlay("LevelComplete").get<bool>());
    // The win flag is set at once with the catch. The faded-in panel and the saved preference are
    // checked 3.1 seconds later.
    hunt.seconds(3.1);
    EXPECT_EQ(hunt.alpha("LaveledSuccess"), 1.0);
    EXPECT_EQ(hunt(R"({"do":"pref","key":"PPOne"})"), 1);
}

TEST(Catch, EachKindHasItsOwnFlagAndVictimInTheJaws) {
    struct Case {
        int scene;
        const char* prey;
        const char* flag;
        const char* ragdoll;
    };
    // The scene number belongs to the case, because the prey named beside it has to exist in that
    // level.
    const Case cases[] = {{2, "Sheep1", "CaughtSheep", "SheepRagdoll"},
                          {3, "Zebra1", "CaughtZebra", "ZebraRagdoll"},
                          {7, "Human1", "CaughtEnemy", "HumanRagdoll"}};
    for (const Case& c : cases) {
        HuntFixture hunt(c.scene);
        EXPECT_EQ(hunt.pounceOn(c.prey), kCaughtLog) << c.prey;
        EXPECT_TRUE(hunt.flag(c.flag).get<bool>()) << c.prey;
        EXPECT_TRUE(hunt.active(c.ragdoll)) << c.prey;
        // The list holds a boat passenger's flag as well, which none of these cases raises, so it
        // has to stay false throughout.
        for (const char* other :
             {"CaughtEnemy", "CaughtSheep", "CaughtZebra", "CaughtBoatWomenRed"}) {
            // The flags are plain C strings, so one side is wrapped to compare the text and not
            // the addresses.
            if (std::string(other) != c.flag) {
                EXPECT_FALSE(hunt.flag(other).get<bool>()) << c.prey << " " << other;
            }
        }
    }
}

TEST(Catch, PreyTouchingEachOtherOrAPreyNotTaggedEnemyIsNeverCaught) {
    HuntFixture hunt(7);
    hunt.seconds(1.0);
    // Setting the sheep on the human's exact position makes the two overlap, and two frames leave
    // time for a wrong catch to show in the log or the count.
    hunt.object("Sheep1")->setPosition(hunt.object("Human1")->position());
    hunt.frames(2);
    EXPECT_NE(hunt.object("Human1"), nullptr);
    EXPECT_NE(hunt.object("Sheep1"), nullptr);
    EXPECT_EQ(hunt(R"({"do":"state"})")["log"], json::array());
    EXPECT_EQ(hunt.gamePlay("TotalEnmyes"), 5);

    // The tag alone is changed. The object keeps its name and place, so the same pounce that would
    // otherwise catch it must now leave it there.
    hunt.object("Human2")->setTag("Untagged");
    EXPECT_EQ(hunt.pounceOn("Human2"), json::array());
    EXPECT_NE(hunt.object("Human2"), nullptr);
    EXPECT_FALSE(hunt.flag("CaughtEnemy").get<bool>());
}

TEST(Catch, APauseDuringTheBiteHaltsEveryWaitAndKeepsThePendingSequencesBounded) {
    HuntFixture hunt(4);
    hunt.pounceOn("Human1");
    hunt.seconds(1.0);
    hunt.callGamePlay("PauseButton");
    hunt.seconds(60.0, 0.1);
    // The baseline is read after a minute of pause, so whatever pausing itself starts is already
    // in it. Nine more minutes must add nothing; a wait that queued something new on each paused
    // frame would push the number up.
    const int afterAMinute = hunt(R"({"do":"state"})")["sequences"].get<int>();
    hunt.seconds(540.0, 0.1);
    EXPECT_EQ(hunt(R"({"do":"state"})")["sequences"].get<int>(), afterAMinute)
        << "ten minutes paused";
    EXPECT_TRUE(hunt.flag("CaughtEnemy").get<bool>());
    EXPECT_TRUE(hunt.active("HumanRagdoll"));

    hunt.callGamePlay("ResumeButton");
    // One second of the bite had passed before the pause, so 1.9 more brings it to 2.9 of its 3
    // seconds. The 0.2 below ends it.
    hunt.seconds(1.9);
    EXPECT_TRUE(hunt.flag("CaughtEnemy").get<bool>()) << "the wait resumes where it stopped";
    hunt.seconds(0.2);
    EXPECT_FALSE(hunt.flag("CaughtEnemy").get<bool>());
    EXPECT_FALSE(hunt.active("HumanRagdoll"));
    // 1.0 + 1.9 + 0.2 + 3.4 makes 6.5 seconds of game time. The ten minutes of pause are not part
    // of the sum.
    hunt.seconds(3.4);
    EXPECT_TRUE(hunt.joystickAxesEnabled()) << "6.5 s of game time after the bite";
}

TEST(Catch, ARunningHumansCryingIsHeardInPlayAndSilencedByAPauseOrACatch) {
    HuntFixture hunt(4);
    // Asks the running game again on each call, so the same check can be repeated after every
    // step.
    auto cryingMuted = [&] {
        return hunt(
                   R"({"do":"get","object":"SoundOBJCrying","component":"AudioSource","field":"mute"})")
            .get<bool>();
    };
    EXPECT_TRUE(cryingMuted()) << "silent until a human runs";
    // Frighten two humans, then catch one of them: the other keeps crying.
    GameObject& first = *hunt.object("Human1");
    // Human2 stands 2 to one side of Human1 and the crocodile goes 4 to the other side, so it is 4
    // from one and 6 from the other, near enough to frighten both.
    hunt.object("Human2")->setPosition(first.position() + Vec3(2.0f, 0.0f, 0.0f));
    hunt.crocodile().setPosition(first.position() + Vec3(-4.0f, 0.0f, 0.0f));
    hunt.frames(2);
    EXPECT_FALSE(cryingMuted());
    hunt.callGamePlay("PauseButton");
    // A frame is run after each button before the sound is read, so the change may arrive with the
    // next update.
    hunt.frames(1);
    EXPECT_TRUE(cryingMuted()) << "paused";
    hunt.callGamePlay("ResumeButton");
    hunt.frames(1);
    EXPECT_FALSE(cryingMuted());
    hunt.pounceOn("Human1");
    EXPECT_FALSE(cryingMuted()) << "muted by the catch, then unmuted by the other running human";
}

}  // namespace
}  // namespace rb
