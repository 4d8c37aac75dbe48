// Boats in the later levels: ramming one breaks it, leaving a wreck for 3 seconds, and the
// people it carried come out into the water, where the crocodile can catch them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "anim/Animator.h"
#include "support/HuntFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::HuntFixture;

// Puts the crocodile down in the water, nose against the boat's bow.
void ram(HuntFixture& hunt, const std::string& spot) {
    // This reference is used up before the frame runs, because the contact in that frame removes
    // the boat. After the call the boat must be looked up again by its path.
    GameObject& boat = *hunt.object(spot + "/Boat");
    // 3.3 ahead along the boat's own forward and 0.9 below it, so the placement works whichever
    // way the boat at a spot is turned. The single frame that follows is enough for the contact to
    // be handled before the function returns.
    hunt.crocodile().setPosition(boat.position() + boat.forward() * 3.3f + Vec3(0.0f, -0.9f, 0.0f));
    hunt.crocodile().setRotation(boat.rotation());
    hunt.frames(1);
}

TEST(Boat, RammingItLeavesAWreckForThreeSecondsAndLetsItsPassengersOut) {
    HuntFixture hunt(9);
    hunt.seconds(1.0);
    const std::string spot = "BoatSpot1";
    ASSERT_FALSE(hunt.object(spot + "/EnemyAIAgent")->activeSelf()) << "passengers hidden at start";
    // Taken by value before the ram, since the boat that held the position is gone afterwards.
    const Vec3 boatAt = hunt.object(spot + "/Boat")->position();

    ram(hunt, spot);
    EXPECT_EQ(hunt.object(spot + "/Boat"), nullptr);
    ASSERT_EQ(hunt.countNamed("BoatRagdoll"), 1);
    // The comparison is exact: the wreck appears at the boat's own position, with no offset or
    // rounding.
    EXPECT_EQ(hunt.object("BoatRagdoll")->position(), boatAt);
    EXPECT_TRUE(hunt.object(spot + "/EnemyAIAgent")->activeSelf());
    EXPECT_EQ(hunt.object(spot + "/EnemyAIAgent")->getComponent<Animator>()->controller,
              "PassengersSwimming");
    EXPECT_EQ(hunt.gamePlay("TotalEnmyes"), 7) << "a boat is not a catch";

    // 2.9 and then 0.2 more put the two checks on either side of the 3 seconds, at about 2.9 and
    // 3.1.
    hunt.seconds(2.9);
    EXPECT_EQ(hunt.countNamed("BoatRagdoll"), 1);
    hunt.seconds(0.2);
    EXPECT_EQ(hunt.countNamed("BoatRagdoll"), 0);
    EXPECT_NE(hunt.object("BoatSpot2/Boat"), nullptr) << "the other boat is untouched";
}

TEST(Boat, ItsPassengersSwimAndAreCaughtEachByTheirOwnFlag) {
    struct Case {
        const char* spot;
        const char* passenger;
        const char* flag;
        const char* ragdoll;
    };
    // The spot matters as much as the passenger's name: "BoatWoman" raises a different flag and
    // shows a different victim at each of the two spots.
    const Case cases[] = {
        {"BoatSpot1", "BoatWoman", "CaughtBoatWomenPink", "BoatWomenRagdollPinkClothes"},
        {"BoatSpot2", "BoatWoman", "CaughtBoatWomenBlack", "BoatWomenRagdollBlackClothes"},
        {"BoatSpot1", "Boatman", "CaughtBoatWomenRed", "BoatWomenRagdoll"}};
    for (const Case& c : cases) {
        // A fresh level for each case, so that the count falls from 7 to 6 every time and no flag
        // is left over from the case before.
        HuntFixture hunt(9);
        ram(hunt, c.spot);
        const std::string passenger = std::string(c.spot) + "/EnemyAIAgent/" + c.passenger;
        const Vec3 shownAt = hunt.object(passenger)->position();
        // The ram leaves the crocodile close to the passengers, where a touch could end the swim
        // before it has been measured.
        hunt.crocodile().setPosition(hunt.crocodile().position() +
                                     Vec3(0.0f, 0.0f, 40.0f));  // well away
        hunt.seconds(4.0);
        EXPECT_GT(glm::length(hunt.object(passenger)->position() - shownAt), 0.5f)
            << passenger << " swims about";
        EXPECT_EQ(hunt.object(passenger)->position().y, shownAt.y) << "at the surface";

        const json said = hunt.pounceOn(passenger);
        // Counting the message allows other lines in the log, yet still fails when the catch is
        // reported twice or not at all.
        EXPECT_EQ(std::count(said.begin(), said.end(), " Enemy Caught"), 1)
            << passenger << said.dump();
        EXPECT_EQ(hunt.object(passenger), nullptr);
        EXPECT_TRUE(hunt.flag(c.flag).get<bool>()) << passenger;
        EXPECT_TRUE(hunt.active(c.ragdoll)) << passenger;
        EXPECT_EQ(hunt.gamePlay("TotalEnmyes"), 6);
        EXPECT_TRUE(hunt.active("CrocodilePlayer"))
            << "only a human on land knocks the crocodile over";
    }
}

TEST(Boat, OnlyTheCrocodilesSolidBodyBreaksIt) {
    HuntFixture hunt(9);
    GameObject& boat = *hunt.object("BoatSpot1/Boat");
    // The human is set right on the boat, and two frames give that overlap time to be noticed if
    // it counted.
    hunt.object("Human1")->setPosition(boat.position());  // a prey's trigger is no ram
    hunt.frames(2);
    EXPECT_NE(hunt.object("BoatSpot1/Boat"), nullptr);
    EXPECT_EQ(hunt.countNamed("BoatRagdoll"), 0);
}

}  // namespace
}  // namespace rb
