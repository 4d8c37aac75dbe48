// The engine's scene changes and template copies over the game's own scene files and
// templates: the menu, the levels and the crocodile's rig.
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "hub/Engine.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

class GameScenes : public ::testing::Test {
protected:
    Engine& engine() { return fixture.engine(); }

    test::EngineFixture fixture;
};

TEST_F(GameScenes, SceneChangeHappensAtTheEndOfTheFrameThatAskedForIt) {
    engine().loadSceneNow(1);
    engine().loadScene(0);
    EXPECT_EQ(engine().sceneIndex(), 1) << "nothing changes before the frame ends";
    fixture.frames(1);
    EXPECT_EQ(engine().sceneIndex(), 0);
}

TEST_F(GameScenes, AskingForASceneThatDoesNotExistLogsAnErrorAndStays) {
    engine().loadSceneNow(3);
    engine().loadScene(13);
    fixture.frames(1);
    EXPECT_EQ(engine().sceneIndex(), 3);
    const auto warnings = engineLog().takeWarnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_NE(warnings.back().find("cannot load scene 13"), std::string::npos) << warnings.back();
}

TEST_F(GameScenes, TemplateCopiesStandWhereAskedAndReferToTheirOwnParts) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [{"name": "Joystick"}]})");
    GameObject& first = engine().instantiate(TemplateRef{"CrocodileRig"}, Vec3(4, 0, 2),
                                             quatFromEuler(Vec3(0, 90, 0)));
    GameObject& second = engine().instantiate(TemplateRef{"CrocodileRig"}, Vec3(-4, 0, 0),
                                              quatFromEuler(Vec3(0, 0, 0)));
    EXPECT_EQ(first.position(), Vec3(4, 0, 2));
    EXPECT_NEAR(first.eulerAngles().y, 90.0f, 1e-3);
    // Each copy's references point into that copy, not into the first one of the scene.
    for (GameObject* copy : {&first, &second}) {
        const Component* crocodile = copy->componentNamed("Crocodile");
        ASSERT_NE(crocodile, nullptr);
        const std::string leftWater = crocodile->type().field("LeftWater")->read(*crocodile);
        EXPECT_EQ(scene.resolve(leftWater)->parent(), copy) << leftWater;
    }
}

}  // namespace
}  // namespace rb
