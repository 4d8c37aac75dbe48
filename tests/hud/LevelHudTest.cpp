// The rest of what the in-play interface tells: low health pulses the bar and, lower still,
// sounds a heartbeat that follows the sound switch and stops while paused; the hint is a banner
// under the health bar, with a line about ramming boats from level 7 on; the success panel
// shows the time the level took and the health left.
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioSource.h"
#include "e2e/Player.h"
#include "hud/LevelResult.h"
#include "rules/LevelCatalogue.h"
#include "support/HuntFixture.h"
#include "ui/Sprite.h"

namespace rb {
namespace {

using test::HuntFixture;
using test::Player;

// The field name is pasted into the JSON as it is, so it must need no escaping. The caller picks
// the type of the value returned.
nlohmann::json warning(HuntFixture& hunt, const char* field) {
    return hunt(R"({"do":"get","object":"HealthBarFrame","component":"HealthWarning","field":")" +
                std::string(field) + "\"}");
}

// std::to_string gives plain decimals, such as 2.900000 for 2.9f, which JSON reads as a number.
// Only the flag is set here; the warning catches up when a frame is played.
void setHealth(HuntFixture& hunt, float health) {
    hunt(R"({"do":"setflag","name":"palyerhealth","value":)" + std::to_string(health) + "}");
}

TEST(HealthWarning, TheBarPulsesBelowThreeAndTheHeartBeatsBelowTwo) {
    struct Case {
        float health;
        bool pulsing;
        bool heartbeat;
    };
    // The values sit close to either side of the limits: 3.05 and 2.9 around three, 2.05 and 1.9
    // around two. Each case gets its own hunt, so no pulse or sound carries over from the one
    // before.
    for (const Case c :
         {Case{6.0f, false, false}, Case{3.05f, false, false}, Case{2.9f, true, false},
          Case{2.05f, true, false}, Case{1.9f, true, true}, Case{0.5f, true, true}}) {
        SCOPED_TRACE(c.health);
        HuntFixture hunt(1);
        setHealth(hunt, c.health);
        hunt.frames(1);
        EXPECT_EQ(warning(hunt, "pulsing").get<bool>(), c.pulsing);
        EXPECT_EQ(warning(hunt, "heartbeat").get<bool>(), c.heartbeat);
        EXPECT_EQ(hunt.active("HeartbeatSound"), c.heartbeat);

        // A pulsing bar changes its colour from frame to frame; a calm one keeps it.
        const Sprite& bar = *hunt.object("HealthBar")->getComponent<Sprite>();
        // The colour is copied while the bar is read live. Nine frames later a pulsing bar must
        // differ, so a pulse whose period fitted exactly into nine frames would look calm here;
        // mind this when changing its speed.
        const Colour before = bar.colour;
        hunt.frames(9);
        EXPECT_EQ(bar.colour != before, c.pulsing);
    }
}

TEST(HealthWarning, TheHeartbeatFollowsTheSoundSwitchAndStopsWhilePausedAndAtTheEnd) {
    HuntFixture hunt(1);
    Player player(hunt, {"PhoneLandscape", 844, 390});
    // 1.5 is under the heartbeat's limit of two but above zero, so the level goes on.
    setHealth(hunt, 1.5f);
    hunt.frames(1);
    const AudioSource& beat = *hunt.object("HeartbeatSound")->getComponent<AudioSource>();
    EXPECT_EQ(beat.clip, "heartbeat");
    EXPECT_TRUE(hunt.active("HeartbeatSound"));
    EXPECT_FALSE(beat.mute);

    // The sound switch is checked through the source's mute, while pausing and the level's end are
    // checked through the object being switched off.
    player.tap("SoundOffButton", "Mute");
    EXPECT_TRUE(beat.mute) << "muted with the level's sound";
    player.tap("SoundOnButton", "Sound");
    EXPECT_FALSE(beat.mute);

    player.tap("PauseButton", "Pause");
    EXPECT_FALSE(hunt.active("HeartbeatSound")) << "silent while paused";
    player.tap("PausedResumeButton", "Resume");
    EXPECT_TRUE(hunt.active("HeartbeatSound"));

    // Health below zero ends the level, and the heartbeat must stop although the value is still
    // under two.
    setHealth(hunt, -0.1f);
    hunt.frames(2);
    EXPECT_FALSE(hunt.active("HeartbeatSound")) << "the level is over";
}

TEST(HintBanner, HangsUnderTheHealthBarAndTellsOfRammingFromLevelSeven) {
    // Covers levels 1 to 12, so both sides of the change at level 7 are seen, and each hint is
    // compared with the catalogue's own row.
    for (int level = 1; level <= 12; ++level) {
        SCOPED_TRACE(level);
        HuntFixture hunt(level);
        Player player(hunt, {"PhoneLandscape", 844, 390});
        hunt.frames(1);
        EXPECT_EQ(hunt.alpha("CloudeHintPanel"), 1.0);
        EXPECT_EQ(player.text("HintLabel"), levelRow(level)->hint) << "word for word";
        EXPECT_EQ(hunt.active("HintBoatLine"), level >= 7);
        if (level >= 7) {
            EXPECT_EQ(player.text("HintBoatLine"), "Ram the boats to reach their passengers!");
        }

        const auto rect = [&](const char* object) {
            return hunt(std::string(R"({"do":"rect","object":")") + object + "\"}");
        };
        const nlohmann::json banner = rect("HintCloud");
        const nlohmann::json health = rect("HealthBarFrame");
        // Screen y grows downwards: the banner's min is its top edge and the bar's max its bottom
        // edge.
        EXPECT_GE(banner["min"][1].get<double>(), health["max"][1].get<double>())
            << "under the health bar";
        // Only the lowest line shown is measured: the ramming line where there is one, otherwise
        // the hint. Half a unit is allowed for rounding.
        const nlohmann::json shownLine = rect(level >= 7 ? "HintBoatLine" : "HintLabel");
        EXPECT_LE(shownLine["max"][1].get<double>(), banner["max"][1].get<double>() + 0.5)
            << "its lines inside it";
        // Clear of the crocodile and of the ground ahead of it, where the prey are.
        const double crocY =
            hunt(R"({"do":"project","object":"Crocodile"})")["screen"][1].get<double>();
        // The banner must end at least 100 above the crocodile and also within the top 40% of the
        // 390 high screen, that is above 156.
        EXPECT_LT(banner["max"][1].get<double>(), crocY - 100.0);
        EXPECT_LT(banner["max"][1].get<double>(), 390 * 0.4);
    }
}

TEST(LevelResult, ReadsAsMinutesSecondsAndAShareOfFullHealth) {
    struct Case {
        float seconds;
        float health;
        const char* text;
    };
    // Seconds are rounded before they are split into minutes, so 59.6 becomes 60 and reads 1:00,
    // not 0:60. Health is a share of 10 and held within 0 to 100%: 6.3 gives 63%, 10.04 gives 100%
    // and -0.2 gives 0%.
    for (const Case c : {Case{0.0f, 10.0f, "Time 0:00   Health left 100%"},
                         Case{65.4f, 6.3f, "Time 1:05   Health left 63%"},
                         Case{59.6f, 10.04f, "Time 1:00   Health left 100%"},
                         Case{125.0f, -0.2f, "Time 2:05   Health left 0%"}}) {
        EXPECT_EQ(levelResultText(c.seconds, c.health), c.text);
    }
}

TEST(LevelResult, TheSuccessPanelShowsTheTimeTakenAndTheHealthLeft) {
    HuntFixture hunt(1);
    Player player(hunt, {"PhoneLandscape", 844, 390});
    hunt.seconds(12.0);
    EXPECT_EQ(player.text("LaveledSuccessResult"), "");
    // Read just before the pounce, as the panel is to show the health at the catch.
    const float healthBefore = hunt.flag("palyerhealth").get<float>();
    hunt.pounceOn(hunt(R"({"do":"find","tag":"Enemy"})")[0].get<std::string>());
    const auto result = [&](const char* field) {
        return hunt(
                   R"({"do":"get","object":"LaveledSuccessResult","component":"LevelResult","field":")" +
                   std::string(field) + "\"}")
            .get<float>();
    };
    // The time is that of the catch, give or take 0.1 s, and is checked before the wait for the
    // panel.
    EXPECT_NEAR(result("levelSeconds"), 12.0f, 0.1f);
    EXPECT_NEAR(result("healthLeft"), healthBefore, 0.2f);
    // The panel is fully shown only about three seconds after the catch, so its text is read after
    // this wait.
    hunt.seconds(3.1);
    ASSERT_EQ(hunt.alpha("LaveledSuccess"), 1.0);
    // The expected text is built from the component's own fields, so this checks that the panel
    // shows them; the fields themselves were checked above.
    EXPECT_EQ(player.text("LaveledSuccessResult"),
              levelResultText(result("levelSeconds"), result("healthLeft")));
    EXPECT_EQ(player.text("EnemyesLabel"), "00") << "the counter reads as it always has";
}

}  // namespace
}  // namespace rb
