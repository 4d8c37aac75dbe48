// Pressing the joystick picks the crocodile's clip, its forward speed and its water splashes
// from two facts: is it in the water, is nitro on. Nitro lasts 10 seconds from each press.
#include <gtest/gtest.h>

#include <string>

#include "support/RunnerFixture.h"

namespace rb {
namespace {

using test::RunnerFixture;

std::string boolText(bool value) { return value ? "true" : "false"; }

TEST(CrocodileControls, PressingTheStickPicksClipSpeedAndSplashesFromWaterAndNitro) {
    struct Case {
        bool inWater, nitro;
        const char* clip;
        double speed;
        bool splashes;
    };
    const Case cases[] = {{true, true, "Swim", 15.0, true},
                          {true, false, "Swim", 5.0, true},
                          {false, true, "Run", 15.0, false},
                          {false, false, "Walk", 5.0, false}};
    for (const Case& c : cases) {
        RunnerFixture run;
        run(R"({"do":"load","scene":4})");
        run(R"({"do":"setflag","name":"Enterwater","value":)" + boolText(c.inWater) + "}");
        run(R"({"do":"setflag","name":"IsNitrosOn","value":)" + boolText(c.nitro) + "}");
        run(R"({"do":"call","object":"Crocodile","component":"Crocodile","method":"Joystickpressed"})");
        const std::string label =
            std::string(c.inWater ? "water" : "land") + (c.nitro ? "+nitro" : "");
        EXPECT_EQ(
            run(R"({"do":"get","object":"Crocodile","component":"Animation","field":"clip"})"),
            c.clip)
            << label;
        EXPECT_EQ(
            run(R"({"do":"get","object":"Joystick","component":"Joystick","field":"verticalSpeed"})"),
            c.speed)
            << label;
        EXPECT_EQ(run(R"({"do":"active","object":"LeftWater"})"), c.splashes) << label;
        EXPECT_EQ(run(R"({"do":"active","object":"RightWater"})"), c.splashes) << label;

        // Letting go idles the crocodile and hides the splashes; the speed stays.
        run(R"({"do":"call","object":"Crocodile","component":"Crocodile","method":"JoystickEnd"})");
        EXPECT_EQ(
            run(R"({"do":"get","object":"Crocodile","component":"Animation","field":"clip"})"),
            "StandIdle");
        EXPECT_FALSE(run(R"({"do":"active","object":"LeftWater"})").get<bool>());
        EXPECT_EQ(
            run(R"({"do":"get","object":"Joystick","component":"Joystick","field":"verticalSpeed"})"),
            c.speed);
    }
}

TEST(CrocodileControls, EachNitroPressEndsTenSecondsAfterTheEarliestOneStillWaiting) {
    RunnerFixture run;
    run(R"({"do":"load","scene":4})");
    run.callGamePlay("NitrosButton");
    run.seconds(9.0);
    run.callGamePlay("NitrosButton");
    run.seconds(0.95);
    EXPECT_TRUE(run.flag("IsNitrosOn").get<bool>()) << "9.95 s after the first press";
    run.seconds(0.1);
    EXPECT_FALSE(run.flag("IsNitrosOn").get<bool>()) << "the first press ends nitro at 10 s";

    run.seconds(1.95);  // 12 s: a third press, ended by the second press's sequence at 19 s
    run.callGamePlay("NitrosButton");
    run.seconds(6.9);
    EXPECT_TRUE(run.flag("IsNitrosOn").get<bool>());
    run.seconds(0.2);
    EXPECT_FALSE(run.flag("IsNitrosOn").get<bool>());
}

}  // namespace
}  // namespace rb
