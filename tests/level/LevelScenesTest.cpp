// What every level scene holds for the game to work: the crocodile's rig and body, the camera,
// water volumes that only the crocodile down in the water touches, the prey of the level's
// hint, and the crying sound wherever humans are.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "physics/Collider.h"
#include "support/HuntFixture.h"

namespace rb {
namespace {

using nlohmann::json;
using test::HuntFixture;

TEST(LevelScenes, EachHoldsTheCrocodileCameraWaterAndThePreyOfItsHint) {
    struct Case {
        int scene;
        std::set<std::string> kinds;  // "human", "sheep", "zebra", "boat"
    };
    const Case cases[] = {{1, {"human"}}, {2, {"sheep"}}, {3, {"zebra"}},
                          {4, {"human"}}, {5, {"sheep"}}, {6, {"zebra"}}};
    const std::set<std::string> mixed = {"human", "sheep", "zebra", "boat"};
    for (int scene = 1; scene <= 12; ++scene) {
        HuntFixture hunt(scene);
        Scene& s = hunt.engine().scene();
        std::set<std::string> kinds;
        for (const Case& c : cases) {
            if (c.scene == scene) kinds = c.kinds;
        }
        if (scene >= 7) kinds = mixed;

        EXPECT_EQ(hunt(R"({"do":"find","tag":"Player"})"), json::array({"CrocodilePlayer"}))
            << scene;
        EXPECT_EQ(hunt(R"({"do":"find","tag":"MainCamera"})"), json::array({"MainCamera"}))
            << scene;
        EXPECT_FALSE(hunt(R"({"do":"find","tag":"water"})").empty()) << scene;
        for (const char* ragdoll :
             {"HumanRagdoll", "BoatWomenRagdoll", "BoatWomenRagdollPinkClothes",
              "BoatWomenRagdollBlackClothes", "ZebraRagdoll", "SheepRagdoll"}) {
            EXPECT_FALSE(hunt.active(ragdoll)) << ragdoll << " in " << scene;
        }
        std::set<std::string> found;
        for (const Component* component : s.components()) {
            const std::string& type = component->typeName();
            if (type == "HumanAI") found.insert("human");
            if (type == "Sheep") found.insert("sheep");
            if (type == "zebra") found.insert("zebra");
            if (type == "BoatControl") found.insert("boat");
        }
        EXPECT_EQ(found, kinds) << scene;
        EXPECT_EQ(s.resolve("SoundOBJCrying") != nullptr, kinds.count("human") != 0) << scene;
        for (GameObject* prey : s.findAllWithTag("Enemy")) {
            EXPECT_NE(prey->getComponentInChildren<Collider>(), nullptr) << prey->name();
        }
    }
}

TEST(LevelScenes, OnlyTheCrocodileDownInTheWaterTouchesAWaterVolume) {
    for (int scene = 1; scene <= 12; ++scene) {
        HuntFixture hunt(scene);
        hunt.seconds(60.0, 1.0 / 30.0);  // prey wander, boats ride, the crocodile waits on land
        EXPECT_EQ(hunt.state()["log"], json::array()) << "scene " << scene;
        EXPECT_FALSE(hunt.flag("Enterwater").get<bool>()) << scene;
    }

    // Straight ahead the crocodile walks down the bank into the river, clear of the boat.
    HuntFixture hunt(7);
    hunt(R"({"do":"move","object":"Crocodile","position":[-30, 0, -24],"rotation":[0, 0, 0]})");
    hunt(
        R"({"do":"set","object":"Joystick","component":"Joystick","field":"deflection","value":[0, 1]})");
    hunt.seconds(2.0);
    EXPECT_EQ(hunt.state()["log"], json::array()) << "still on land, 14 from the water";
    hunt.seconds(2.5);
    EXPECT_EQ(hunt.state()["log"], json::array({"enter water"}));
    EXPECT_TRUE(hunt.flag("Enterwater").get<bool>());
    EXPECT_FLOAT_EQ(hunt.crocodile().position().y, -1.2f) << "down on the riverbed";
    hunt(
        R"({"do":"set","object":"Joystick","component":"Joystick","field":"deflection","value":[0, -1]})");
    hunt.seconds(4.5);
    EXPECT_FALSE(hunt.flag("Enterwater").get<bool>()) << "out again";
    EXPECT_NEAR(hunt.crocodile().position().y, 0.0f, 1e-4f) << "back on the land";
}

}  // namespace
}  // namespace rb
