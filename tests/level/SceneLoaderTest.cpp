// Scene files: what a scene sets arrives on its components, and a file with an error is turned
// away with one message that says where and why, leaving the current scene as it was.
#include <gtest/gtest.h>

#include "level/GamePlay.h"
#include "scene/SceneLoader.h"
#include "support/EngineFixture.h"
#include "ui/Joystick.h"

namespace rb {
namespace {

// GoogleTest builds a new object of this class for each test, so every test starts with its own
// engine and no scene left by another.
class SceneLoaderTest : public ::testing::Test {
protected:
    test::EngineFixture fixture;
};

// Stick comes first in the file and names Croc, which is defined after it, so references can only
// be resolved once all the objects exist. Some keys are flat names for nested members:
// verticalSpeed arrives in vertical.speed and horizontalEnabled in horizontal.enabled.
TEST_F(SceneLoaderTest, FieldsAndReferencesArriveByName) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Stick", "position": [1, 2, 3], "rotation": [0, 90, 0], "components": [
            {"type": "Joystick", "target": "Croc", "verticalSpeed": 15, "horizontalEnabled": false,
             "onPress": {"object": "Croc", "component": "Crocodile", "method": "Joystickpressed"}}]},
        {"name": "Croc", "active": false, "components": [{"type": "Crocodile", "Walk": "Walk"}]}]})");
    const GameObject* stick = scene.resolve("Stick");
    ASSERT_NE(stick, nullptr);
    EXPECT_EQ(stick->position(), Vec3(1, 2, 3));
    // The angle gets a tolerance because it is worked out from the stored rotation, while the
    // position has to match exactly.
    EXPECT_NEAR(stick->eulerAngles().y, 90.0f, 1e-3);
    const Joystick* joystick = stick->getComponent<Joystick>();
    EXPECT_EQ(joystick->vertical.speed, 15.0f);
    EXPECT_FALSE(joystick->horizontal.enabled);
    EXPECT_EQ(joystick->target.get(), scene.resolve("Croc"))
        << "a reference reaches an inactive object";
    EXPECT_EQ(joystick->onPress.method, "Joystickpressed");
}

// Each case has one error and expects two pieces of text in the message: the path to the fault and
// the reason. A fault in the first component of A, for example, is placed at objects[0]
// "A".components[0], and list entries are counted from 0, so the second texture is entry 1.
TEST_F(SceneLoaderTest, ABadFileIsRejectedWithItsPlaceAndReason) {
    struct Case {
        const char* what;
        const char* json;
        const char* place;   // expected in the message
        const char* reason;  // expected in the message
    };
    const Case cases[] = {
        {"bad JSON", "{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "line 2", "not valid JSON"},
        {"no objects list", R"({"things": []})", "top level", "expected {\"objects\""},
        {"object without a name", R"({"objects": [{"tag": "x"}]})", "objects[0]",
         "needs a \"name\""},
        {"unknown key on an object", R"({"objects": [{"name": "A", "colour": 1}]})", "objects[0]",
         "unknown key \"colour\""},
        {"unknown component",
         R"({"objects": [{"name": "A", "components": [{"type": "Jetpack"}]}]})",
         "objects[0] \"A\".components[0]", "unknown component type \"Jetpack\""},
        {"unknown field",
         R"({"objects": [{"name": "A", "components": [{"type": "Panel", "alfa": 1}]}]})", "Panel",
         "no field \"alfa\""},
        {"wrong type",
         R"({"objects": [{"name": "A", "components": [{"type": "GamePlay", "TotalEnmyes": "four"}]}]})",
         "GamePlay.TotalEnmyes", "expected an integer"},
        {"missing object",
         R"({"objects": [{"name": "A", "components": [{"type": "Joystick", "target": "Nobody"}]}]})",
         "Joystick.target", "no object named \"Nobody\""},
        {"handler that does not exist",
         R"({"objects": [{"name": "A", "components": [{"type": "Joystick",
            "onPress": {"object": "A", "component": "GamePlay", "method": "Fly"}}]}]})",
         "Joystick.onPress", "no handler \"Fly\""},
        {"bad vector", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
         "objects[0] \"A\".position", "expected [x, y, z]"},
        {"unknown template", R"({"objects": [{"template": "NoSuchThing"}]})", "objects[0]",
         "no template named \"NoSuchThing\""},
        {"unknown texture", R"({"objects": [{"name": "A", "components": [{"type": "GamePlay",
            "Crocodiletextures": ["croc_brown", "croc_purple"]}]}]})",
         "GamePlay.Crocodiletextures", "entry 1: no texture named \"croc_purple\""},
    };
    // A known scene is loaded first, so that there is something to keep: its index must still be 2
    // after every rejected file. All cases run on this one engine, one after another.
    fixture.engine().loadSceneNow(2);
    for (const Case& c : cases) {
        try {
            fixture.loadSceneText(c.json);
            // Reached only when the load did not throw. It records the failure and carries on, so
            // the remaining cases still run. An exception of another type is not caught here and
            // ends the test as failed.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const SceneError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(".json: "), std::string::npos)
                << c.what << ": names the file: " << message;
            EXPECT_NE(message.find(c.place), std::string::npos) << c.what << ": " << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
        }
        EXPECT_EQ(fixture.engine().sceneIndex(), 2) << c.what << ": the current scene stays";
    }
}

// The count comes from the engine and starts at the menu, scene 0, so a newly added scene is
// covered without touching this test. The scenes follow each other on one engine, which also
// exercises replacing each with the next.
TEST_F(SceneLoaderTest, EveryShippedSceneLoads) {
    for (int index = 0; index < fixture.engine().sceneCount(); ++index) {
        EXPECT_NO_THROW(fixture.engine().loadSceneNow(index)) << "scene " << index;
    }
}

// The overrides are grouped by component type and then by field, here the clip of Animation. An
// object reference that finds nothing makes a load fail, so a bare object named Joystick stands
// beside the rig.
TEST_F(SceneLoaderTest, TemplateInstancesTakeTheirPlaceNameAndFieldOverrides) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Joystick"},
        {"template": "CrocodileRig", "name": "Croc2", "position": [5, 0, 5],
         "fields": {"Animation": {"clip": "Swim"}}}]})");
    const GameObject* croc = scene.resolve("Croc2");
    ASSERT_NE(croc, nullptr);
    EXPECT_EQ(croc->position(), Vec3(5, 0, 5));
    // The clip is read through the component's type description: the type yields the field, and
    // the field is then read from this instance. This is the same name-based access that scene
    // files rely on, and it needs no header for the component.
    EXPECT_EQ(croc->componentNamed("Animation")
                  ->type()
                  .field("clip")
                  ->read(*croc->componentNamed("Animation")),
              "Swim");
}

}  // namespace
}  // namespace rb
