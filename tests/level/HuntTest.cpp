// Every level can be won by a player who simply goes for the nearest prey: there are more prey
// than the target, enough of them slower than the crocodile, and only zebras want nitro.
#include <gtest/gtest.h>

#include <string>

#include "ai/PreyAgent.h"
#include "support/HuntFixture.h"

namespace rb {
namespace {

using test::HuntFixture;

constexpr float kCrocodileSpeed = 5.0f;
constexpr float kNitroSpeed = 15.0f;

// That every level is won by going for the nearest prey is shown by the touch playthrough
// (tests/e2e/PlaythroughTest.cpp), whose hunter steers with the on-screen stick as a player
// does. This file holds what makes such a hunt possible at all.

// Every level can be won on foot; the zebra sprinters are the only prey that want nitro, and
// nothing outruns it.
TEST(Hunt, EveryLevelCanBeWonOnFootWhileSprintingZebrasWantNitro) {
    int sprinters = 0;
    for (int scene = 1; scene <= 12; ++scene) {
        HuntFixture hunt(scene);
        int prey = 0;
        int catchableOnFoot = 0;
        for (const PreyAgent* agent : hunt.engine().scene().componentsOfType<PreyAgent>()) {
            const GameObject& self = agent->gameObject();
            const bool sprinter = agent->runSpeed > kCrocodileSpeed;
            EXPECT_LT(agent->runSpeed, kNitroSpeed) << self.name() << " in " << scene;
            if (sprinter) {
                EXPECT_NE(self.componentNamed("zebra"), nullptr)
                    << "only zebras sprint: " << self.name();
                ++sprinters;
            } else {
                ++catchableOnFoot;
            }
            EXPECT_LT(agent->walkSpeed, agent->runSpeed) << self.name();
            ++prey;
        }
        const int target = hunt.gamePlay("TotalEnmyes").get<int>();
        EXPECT_GT(prey, target) << "more prey than the target in " << scene;
        EXPECT_GE(catchableOnFoot, target) << "scene " << scene << " can be won without nitro";
    }
    EXPECT_GT(sprinters, 0) << "the fastest prey want nitro";
}

}  // namespace
}  // namespace rb
