// Objects marked to survive scene loads: the third-person camera carries itself into the next
// scene, keeps running there, and lets go of what it referred to in the old one.
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "scene/Binding.h"
#include "support/EngineFixture.h"
#include "testbed/camera.h"

namespace rb {
namespace {

// Counts its frames and holds references of every kind, so the hand-over can be seen.
class Keeper : public Component {
public:
    ObjectRef single;
    std::vector<ObjectRef> many;
    Binding binding;
    int updates = 0;
    bool sequenceRan = false;

    // The delay is longer than the few frames a test runs before the next load, so the sequence is
    // still pending when the scene changes.
    void start() override {
        startSequence("later", 5.0, [this] { sequenceRan = true; });
    }
    void update() override { ++updates; }
    // Does nothing; it gives the binding in the scene text a method to name.
    void ping() {}

    static void describe(Describe<Keeper>& d) {
        d.field("single", &Keeper::single)
            .field("many", &Keeper::many)
            .field("binding", &Keeper::binding)
            .handler("ping", &Keeper::ping);
    }
};

// Marks its object as soon as it is loaded, so scene text alone can declare an object as kept.
class MarkOnLoad : public Component {
public:
    void loaded() override { scene().keepAcrossLoads(gameObject()); }
    static void describe(Describe<MarkOnLoad>&) {}
};

class KeepAcrossLoadsTest : public ::testing::Test {
protected:
    // Both types must be registered before a scene that names them is loaded.
    KeepAcrossLoadsTest() {
        fixture.registry().add<Keeper>("Keeper");
        fixture.registry().add<MarkOnLoad>("MarkOnLoad");
    }
    Engine& engine() { return fixture.engine(); }

    test::EngineFixture fixture;
};

// Brings its own MainCamera object, so a kept camera that looked for its camera again could end up
// with this one instead of itself.
constexpr const char* kNextScene = R"({"objects": [{"name": "Other", "tag": "MainCamera"}]})";

TEST_F(KeepAcrossLoadsTest, TheThirdPersonCameraMovesIntoTheNextSceneAndStaysPut) {
    fixture.loadSceneText(R"({"objects": [
        {"name": "Target", "position": [5, 0, 5]},
        {"name": "Rig", "position": [0, 10, 0], "children": [
            {"name": "Cam", "children": [{"name": "Lens"}], "components": [
                {"type": "camera", "LookAt": "Target", "AimTarget": "Marker"}]}]},
        {"name": "Marker"}]})");
    fixture.frames(30);
    // The pointer is used again after the load on purpose: a kept object is moved, not copied, so
    // its address must stay the same.
    GameObject* cam = engine().find("Cam");
    // This is the world position. Cam loses its parent Rig, which stands at height 10, so its
    // local position has to be adjusted for it to stay in place.
    const Vec3 placed = cam->position();
    const Quat turned = cam->rotation();

    fixture.loadSceneText(kNextScene);
    ASSERT_EQ(engine().find("Cam"), cam) << "the same object, in the new scene";
    EXPECT_EQ(&cam->scene(), &engine().scene());
    EXPECT_EQ(cam->parent(), nullptr) << "its old parent stayed behind";
    ASSERT_NE(engine().find("Lens"), nullptr) << "its children come along";
    EXPECT_EQ(engine().find("Rig"), nullptr);
    EXPECT_EQ(engine().find("Target"), nullptr);

    auto& view = *cam->getComponent<camera>();
    EXPECT_FALSE(view.LookAt) << "its target ended with the old scene";
    EXPECT_FALSE(view.AimTarget);
    EXPECT_EQ(view.MCamera.get(), cam) << "a reference to itself travels with it";
    fixture.frames(10);
    // With LookAt empty the camera has nothing to follow, so ten more frames must not move it.
    EXPECT_EQ(cam->position(), placed);
    // The dot product of two unit quaternions is 1 when they describe the same rotation with the
    // same sign.
    EXPECT_NEAR(glm::dot(cam->rotation(), turned), 1.0f, 1e-6f);

    // Still marked: it survives the load after that too.
    fixture.loadSceneText(R"({"objects": []})");
    EXPECT_EQ(engine().find("Cam"), cam);
    // Dropping the references to ended objects is normal and must not be logged as a warning.
    EXPECT_TRUE(engineLog().takeWarnings().empty());
}

TEST_F(KeepAcrossLoadsTest, KeptComponentsKeepRunningAndKeepOnlyReferencesThatCameAlong) {
    fixture.loadSceneText(R"({"objects": [
        {"name": "Left"},
        {"name": "Kept", "components": [{"type": "MarkOnLoad"},
            {"type": "Keeper", "single": "Left", "many": ["Left", "Child", null],
             "binding": {"object": "Left", "component": "Keeper", "method": "ping"}}],
         "children": [{"name": "Child"}]}]})");
    fixture.frames(3);
    GameObject* kept = engine().find("Kept");
    GameObject* child = engine().find("Child");
    Keeper& keeper = *kept->getComponent<Keeper>();

    fixture.loadSceneText(kNextScene);
    EXPECT_FALSE(keeper.single);
    // References to ended objects are emptied in place, not removed, so the list keeps its length
    // and Child stays at index 1.
    ASSERT_EQ(keeper.many.size(), 3u);
    EXPECT_FALSE(keeper.many[0]);
    EXPECT_EQ(keeper.many[1].get(), child);
    EXPECT_FALSE(keeper.many[2]);
    EXPECT_FALSE(keeper.binding.isSet());

    // 400 frames are about 6.7 seconds. Together with the 3 frames in the first scene they make
    // the 403 updates expected below, so the counter was neither reset nor advanced twice in a
    // frame.
    fixture.frames(400);  // past the old scene's five-second sequence
    EXPECT_EQ(keeper.updates, 403) << "started once, and never again";
    EXPECT_FALSE(keeper.sequenceRan) << "delayed sequences end with their scene";
    // Exactly one Keeper is found, so the hand-over neither lost the component nor listed it
    // twice.
    EXPECT_EQ(engine().scene().componentsOfType<Keeper>().size(), 1u);
}

TEST_F(KeepAcrossLoadsTest, UnmarkedAndDestroyedObjectsEndWithTheirScene) {
    fixture.loadSceneText(R"({"objects": [
        {"name": "Plain"},
        {"name": "Doomed", "components": [{"type": "MarkOnLoad"}]}]})");
    fixture.frames(1);
    // Doomed was marked on loading, but destroying it must outweigh the mark. Only Other may be
    // left after the next load, hence the object count of 1.
    engine().destroy(*engine().find("Doomed"));
    fixture.frames(1);
    fixture.loadSceneText(kNextScene);
    EXPECT_EQ(engine().scene().objectCount(), 1u);
    EXPECT_NE(engine().find("Other"), nullptr);
}

TEST_F(KeepAcrossLoadsTest, AKeptObjectMarkedBeforeStartingStartsInTheNextScene) {
    // Marked while its scene is built but before the first frame: it starts where it lands.
    Scene& first = fixture.loadSceneText(R"({"objects": [{"name": "Early", "components": [
        {"type": "Keeper"}]}]})");
    // No frame has run in the first scene, so Keeper has not started. Both frames run after the
    // load, and the two updates show that it begins to run in the new scene.
    first.keepAcrossLoads(*first.find("Early"));
    fixture.loadSceneText(kNextScene);
    fixture.frames(2);
    EXPECT_EQ(engine().find("Early")->getComponent<Keeper>()->updates, 2);
}

}  // namespace
}  // namespace rb
