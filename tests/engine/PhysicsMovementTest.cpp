// Things that move under physics: character controllers against walls, bounds and the river
// bank, the line test, and rigid bodies falling to a rest.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "hub/Engine.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "physics/RigidBody.h"
#include "support/EngineOnlyFixture.h"
#include "ui/Joystick.h"

namespace rb {
namespace {

// Loads small levels from JSON text and checks where characters, bodies and lines end up against
// distances worked out by hand. Every test goes through scene(), which loads the text and runs one
// frame, so bodies have already made a step when the test starts. Characters are then moved by
// direct calls with no frames between, while bodies and the joystick move as frames run. Solid
// collisions are gathered in this shared list, which the fixture's constructor empties for each
// test.
std::vector<std::string> collisions;

class CollisionLog : public Component {
public:
    void onCollisionEnter(Collider& other) override {
        // The hearer comes first, then the object that owns the collider it met.
        collisions.push_back(gameObject().name() + ":" + other.gameObject().name());
    }
    static void describe(Describe<CollisionLog>&) {}
};

// Pushes its body with a steady force in every physics step.
class SteadyPush : public Component {
public:
    Vec3 force{0.0f};
    // The body is fetched at each step and used unchecked, so this component needs a RigidBody on
    // its own object.
    void fixedUpdate() override { gameObject().getComponent<RigidBody>()->addForce(force); }
    static void describe(Describe<SteadyPush>& d) { d.field("force", &SteadyPush::force); }
};

// A level's ground: land at 0, a river from x = 5 to 15 with a 2-unit bank down to a bed 1.2
// below, in a world 40 units across.
const char* kGround = R"({"name": "Ground", "tag": "Terrain", "components": [{"type": "Terrain",
    "halfSize": 20, "waterDepth": 1.2, "shoreWidth": 2, "waterAreas": [[5, -20, 15, 20]]}]})";

class PhysicsMovementTest : public ::testing::Test {
protected:
    PhysicsMovementTest() {
        collisions.clear();
        // Both types have to be known before a scene text names them, as "SteadyPush" is named in
        // the test of forces.
        fixture.registry().add<CollisionLog>("CollisionLog");
        fixture.registry().add<SteadyPush>("SteadyPush");
    }

    // Takes one or more JSON objects joined by commas, without the brackets around them.
    Scene& scene(const std::string& objects) {
        Scene& loaded = fixture.loadSceneText(R"({"objects": [)" + objects + "]}");
        // Runs one frame so the scene is live before the test acts. Tests that need a full second
        // of motion therefore ask for 59 more frames, not 60.
        fixture.frames(1);
        return loaded;
    }
    // Looks the object up afresh in the current scene; the name must exist, since the result is
    // used unchecked.
    GameObject& object(const char* name) { return *fixture.engine().scene().resolve(name); }
    CharacterController& controller(const char* name) {
        return *object(name).getComponent<CharacterController>();
    }
    Physics& physics() { return fixture.engine().physics(); }

    test::EngineOnlyFixture fixture;
};

// With no sizes given the controller has a radius of 0.5, which is why it halts at 2.0 before a
// face at 2.5.
const char* kWalker = R"({"name": "Walker", "components": [{"type": "CharacterController"}]})";
// A wall whose near face is at x = 2.5, from z = -5 to 5.
const char* kWall = R"({"name": "Wall", "position": [3, 1, 0], "components": [
    {"type": "Collider", "shape": "Box", "size": [1, 4, 10]}]})";

TEST_F(PhysicsMovementTest, AWallStopsACharacterAndItSlidesAlongIt) {
    scene(std::string(kWalker) + "," + kWall);
    // The move asks for 5 units and gets 2. The result is a set of bits, so the sides are tested
    // with a mask.
    const unsigned flags = controller("Walker").move(Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(object("Walker").position().x, 2.0f, 0.01f) << "stopped a radius short of the face";
    EXPECT_TRUE(flags & CharacterController::Sides);

    // The walker already stands against the wall, so the X part is lost and the Z part of 2 has to
    // come through whole.
    controller("Walker").move(Vec3(1.0f, 0.0f, 2.0f));
    EXPECT_NEAR(object("Walker").position().x, 2.0f, 0.01f);
    EXPECT_NEAR(object("Walker").position().z, 2.0f, 0.01f) << "the part along the wall remains";
}

TEST_F(PhysicsMovementTest, AFastCharacterDoesNotPassThroughAThinWall) {
    scene(std::string(kWalker) + R"(, {"name": "Fence", "position": [3, 1, 0], "components": [
        {"type": "Collider", "shape": "Box", "size": [0.05, 4, 10]}]})");
    // The fence is 0.05 thick and the step 30 units long, so a test of the end position alone
    // would find nothing in the way.
    controller("Walker").move(Vec3(30.0f, 0.0f, 0.0f));
    EXPECT_LT(object("Walker").position().x, 3.0f);
}

TEST_F(PhysicsMovementTest, TriggersAndTheCharactersOwnCollidersDoNotStopIt) {
    // Body is wider than the controller, 0.6 against 0.5, so it overlaps the walker from the start
    // and would block every move if it counted.
    scene(R"({"name": "Walker", "components": [{"type": "CharacterController"}], "children": [
            {"name": "Body", "position": [0, 1, 0], "components": [
                {"type": "Collider", "shape": "Capsule", "radius": 0.6, "height": 2}]}]},
        {"name": "Water", "position": [3, 0, 0], "components": [
            {"type": "Collider", "shape": "Box", "size": [2, 4, 2], "isTrigger": true}]})");
    controller("Walker").move(Vec3(5.0f, 0.0f, 0.0f));
    // The water covers x = 2 to 4, right across the way, and the full 5 units must still be
    // covered.
    EXPECT_NEAR(object("Walker").position().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsMovementTest, ACharacterStaysInsideTheWorld) {
    scene(std::string(kGround) + "," + kWalker);
    // Both parts overshoot the edge at 20 and each is held back on its own, to 20 less the radius
    // of 0.5.
    controller("Walker").move(Vec3(-100.0f, 0.0f, 70.0f));
    EXPECT_NEAR(object("Walker").position().x, -19.5f, 1e-3f);
    EXPECT_NEAR(object("Walker").position().z, 19.5f, 1e-3f);
}

TEST_F(PhysicsMovementTest, OnTheGroundACharacterWalksDownTheBankIntoTheRiverAndOutAgain) {
    scene(std::string(kGround) + R"(, {"name": "Crocodile", "components": [
        {"type": "CharacterController", "stickToGround": true}]})");
    struct Point {
        float x;
        float groundY;
    };
    // Out across the river and back: land, half way down the bank, the bed, and land again.
    const std::vector<Point> path = {{3.0f, 0.0f},  {6.0f, -0.6f},  {10.0f, -1.2f}, {14.0f, -0.6f},
                                     {16.0f, 0.0f}, {10.0f, -1.2f}, {0.0f, 0.0f}};
    for (const Point& point : path) {
        const Vec3 at = object("Crocodile").position();
        // The move is level and aims from the position reached, so the height comes from sticking
        // to the ground and small errors in X do not add up.
        const unsigned flags = controller("Crocodile").move(Vec3(point.x - at.x, 0.0f, 0.0f));
        EXPECT_NEAR(object("Crocodile").position().x, point.x, 1e-3f);
        EXPECT_NEAR(object("Crocodile").position().y, point.groundY, 1e-3f) << "at x = " << point.x;
        EXPECT_TRUE(flags & CharacterController::Below);
    }
}

TEST_F(PhysicsMovementTest, SimpleMoveFallsWithGravityAndLands) {
    scene(std::string(kGround) + R"(, {"name": "Walker", "position": [0, 5, 0], "components": [
        {"type": "CharacterController"}]})");
    CharacterController& walker = controller("Walker");
    // Half a second of falling from rest: about g t^2 / 2 = 1.23 units (a little more, as the
    // speed is added before each frame's move).
    for (int frame = 0; frame < 30; ++frame) walker.simpleMove(Vec3(0.0f, 50.0f, 0.0f));
    // Thirty steps of g / 3600 times 1 + 2 + ... + 30 = 465 give 1.267 units fallen. The upward 50
    // would have carried it far above 5.
    EXPECT_NEAR(object("Walker").position().y, 5.0f - 1.27f, 0.03f) << "the upward part is ignored";
    EXPECT_FALSE(walker.isGrounded());
    // No frames run in these loops; each call stands for one frame of 1/60 second. The remaining
    // fall takes about half a second, so 90 calls leave time to land.
    for (int frame = 0; frame < 90; ++frame) walker.simpleMove(Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_NEAR(object("Walker").position().y, 0.0f, 1e-3f);
    // The sideways speed works in the air as well as on the ground: 3 units per second for 1.5
    // seconds is 4.5.
    EXPECT_NEAR(object("Walker").position().x, 3.0f * 90.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(walker.isGrounded());
}

TEST_F(PhysicsMovementTest, ACharacterStandsOnASolidAndWalksOffItsEdge) {
    scene(std::string(kGround) + R"(, {"name": "Walker", "position": [0, 2, 0], "components": [
            {"type": "CharacterController"}]},
        {"name": "Crate", "position": [0, 0.5, 0], "components": [
            {"type": "Collider", "shape": "Box", "size": [2, 1, 2]}]})");
    CharacterController& walker = controller("Walker");
    for (int frame = 0; frame < 60; ++frame) walker.simpleMove(Vec3(0.0f));
    // The crate is 1 high with its centre at 0.5, so its top is at 1. The fall of one unit is over
    // well within the 60 calls.
    EXPECT_NEAR(object("Walker").position().y, 1.0f, 0.02f);
    EXPECT_TRUE(walker.isGrounded());
    // A move of nothing must still look for support below, or a character would count as falling
    // whenever it stood still.
    walker.move(Vec3(0.0f));
    EXPECT_TRUE(walker.isGrounded()) << "standing still on the crate is still standing";

    // The crate ends at x = 1. move adds no gravity, so the walker hangs at height 1 with the
    // ground a unit below.
    walker.move(Vec3(3.0f, 0.0f, 0.0f));
    EXPECT_FALSE(walker.isGrounded()) << "off the edge, in the air";
}

TEST_F(PhysicsMovementTest, TheJoystickDrivesItsTargetThroughItsCharacterController) {
    struct Case {
        const char* target;
        float expectedX;
    };
    // Turned 90 degrees, the target faces +X, so pushing the stick straight up heads for the wall.
    // With a controller it stops at 2.0; without one it passes through to 5.0.
    const std::vector<Case> cases = {
        {R"({"name": "Target", "rotation": [0, 90, 0], "components": [
            {"type": "CharacterController"}]})",
         2.0f},
        {R"({"name": "Target", "rotation": [0, 90, 0]})", 5.0f},  // no controller: moves freely
    };
    for (const Case& c : cases) {
        scene(std::string(c.target) + "," + kWall + R"(, {"name": "Stick", "components": [
            {"type": "Joystick", "target": "Target", "verticalSpeed": 5}]})");
        // Set once and not renewed: the stick keeps its place during the frames that follow.
        object("Stick").getComponent<Joystick>()->moveTo(Vec2(0.0f, 1.0f));
        fixture.frames(60);  // one second at 5 units per second towards the wall
        EXPECT_NEAR(object("Target").position().x, c.expectedX, 0.05f) << c.target;
    }
}

// Boxes across the line at z = 3 and z = 6 (near faces at 2.5 and 5.5).
const char* kTwoCrates = R"({"name": "Near", "tag": "Crate", "position": [0, 0, 3], "components": [
        {"type": "Collider", "shape": "Box"}]},
    {"name": "Far", "tag": "Crate", "position": [0, 0, 6], "components": [
        {"type": "Collider", "shape": "Box"}]})";

TEST_F(PhysicsMovementTest, TheLineTestReportsTheFirstSolidOnTheWay) {
    scene(kTwoCrates);
    RaycastHit hit;
    ASSERT_TRUE(
        physics().raycast(fixture.engine().scene(), Vec3(0.0f), Vec3(0.0f, 0.0f, 10.0f), hit));
    EXPECT_EQ(hit.object->name(), "Near");
    EXPECT_EQ(hit.tag(), "Crate");
    EXPECT_EQ(hit.collider, object("Near").getComponent<Collider>());
    // The distance is in world units from the start, not a fraction of the line's length of 10.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 2.5f, 1e-4f);
    // The normal points back towards where the line came from.
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    EXPECT_FALSE(physics().raycast(fixture.engine().scene(), Vec3(0.0f), Vec3(0, 0, 2.4f), hit))
        << "the line ends short of the crate";
    // The line starts at the centre of Near and leaves it at 3.5. Going out through a face is no
    // hit, and Far begins at 5.5, beyond the end.
    EXPECT_FALSE(physics().raycast(fixture.engine().scene(), Vec3(0, 0, 3), Vec3(0, 0, 4), hit))
        << "a line starting inside a shape does not hit it";
}

// A wall of thousands of boxes in one spot, past every query budget, still stops a character
// where one box would and still meets the line test: the budget keeps the first boxes found.
TEST_F(PhysicsMovementTest, AWallOfACrowdOfBoxesStillStopsACharacterAndTheLineTest) {
    std::string objects = kWalker;
    // The copies are identical and share a place, so whichever of them the query keeps, the stop
    // and the hit distance come out the same.
    for (int i = 0; i < 3000; ++i) objects += std::string(",") + kWall;
    scene(objects);
    controller("Walker").move(Vec3(5.0f, 0.0f, 0.0f));
    EXPECT_NEAR(object("Walker").position().x, 2.0f, 0.01f);
    RaycastHit hit;
    ASSERT_TRUE(physics().raycast(fixture.engine().scene(), Vec3(0.0f, 1.0f, 0.0f),
                                  Vec3(10.0f, 1.0f, 0.0f), hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
}

TEST_F(PhysicsMovementTest, TheLineTestPassesTriggersAndIgnoredColliders) {
    scene(std::string(kTwoCrates) + R"(,
        {"name": "Mist", "position": [0, 0, 1], "components": [
            {"type": "Collider", "radius": 0.5, "isTrigger": true}]},
        {"name": "Ghost", "position": [0, 0, 1.8], "components": [
            {"type": "Collider", "shape": "Capsule", "radius": 0.3, "layer": "IgnoreRaycast"}]})");
    RaycastHit hit;
    // Mist covers z = 0.5 to 1.5 and Ghost 1.5 to 2.1, both on the line and before the crate, so
    // counting either one would change the object hit.
    ASSERT_TRUE(physics().raycast(fixture.engine().scene(), Vec3(0.0f), Vec3(0, 0, 10), hit));
    EXPECT_EQ(hit.object->name(), "Near");
}

TEST_F(PhysicsMovementTest, TheLineTestMeetsRoundShapesAtTheirSurface) {
    const char* ball = R"({"type": "Collider", "radius": 1})";
    const char* pole = R"({"type": "Collider", "shape": "Capsule", "radius": 0.5, "height": 4})";
    struct Case {
        const char* collider;
        Vec3 from;
        Vec3 to;
        std::optional<float> distance;  // none: no hit
    };
    // The shape stands at (0, 0, 5); the pole's upper cap tops out at y = 2.
    const std::vector<Case> cases = {
        {ball, {0, 0, 0}, {0, 0, 10}, 4.0f},
        {pole, {0, 0, 0}, {0, 0, 10}, 4.5f},
        {pole, {0, 10, 5}, {0, -10, 5}, 8.0f},
        {ball, {0, 0, 0}, {0, 3, 10}, std::nullopt},  // passes above
    };
    for (const Case& c : cases) {
        scene(std::string(R"({"name": "Thing", "position": [0, 0, 5], "components": [)") +
              c.collider + "]}");
        RaycastHit hit;
        const bool found = physics().raycast(fixture.engine().scene(), c.from, c.to, hit);
        // An assertion that ends the test, because below a hit reads the expected distance, which
        // is empty in the case that expects none.
        ASSERT_EQ(found, c.distance.has_value()) << c.collider;
        if (found) {
            EXPECT_NEAR(hit.distance, *c.distance, 1e-3f) << c.collider;
        }
    }
}

TEST_F(PhysicsMovementTest, TheLineTestHitsTheGroundAndTheRiverbed) {
    scene(kGround);
    RaycastHit hit;
    Scene& level = fixture.engine().scene();
    // The ground is hit although its scene text lists a Terrain and no Collider.
    ASSERT_TRUE(physics().raycast(level, Vec3(0, 5, 0), Vec3(0, -5, 0), hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_EQ(hit.tag(), "Terrain");
    EXPECT_EQ(hit.collider, object("Ground").getComponent<Collider>());
    // The same drop over the middle of the river goes on to the bed, 1.2 lower, so the line meets
    // the true depth and not a flat plane.
    ASSERT_TRUE(physics().raycast(level, Vec3(10, 5, 0), Vec3(10, -5, 0), hit));
    EXPECT_NEAR(hit.point.y, -1.2f, 1e-3f);
    EXPECT_FALSE(physics().raycast(level, Vec3(0, 1, 0), Vec3(10, 1, 0), hit)) << "level above it";
}

TEST_F(PhysicsMovementTest, ABodyFallsToTheGroundSettlesAndCollidesOnce) {
    scene(std::string(kGround) + R"(, {"name": "Ragdoll", "position": [0, 4, 0], "components": [
        {"type": "RigidBody"}, {"type": "CollisionLog"},
        {"type": "Collider", "shape": "Box", "size": [1, 0.5, 2]}]})");
    // The box is 0.5 high, so it rests with its centre at 0.25. Falling 3.75 units takes about
    // 0.87 seconds, which leaves a few steps to settle.
    fixture.frames(59);
    EXPECT_NEAR(object("Ragdoll").position().y, 0.25f, 1e-3f) << "fallen 3.75 in under a second";
    fixture.frames(120);
    EXPECT_NEAR(object("Ragdoll").position().y, 0.25f, 1e-3f) << "resting on the ground";
    EXPECT_NEAR(glm::length(object("Ragdoll").getComponent<RigidBody>()->velocity), 0.0f, 0.2f);
    // Two more seconds of resting must add no second entry; the terrain counts as the other side
    // under the name of its object.
    EXPECT_EQ(collisions, (std::vector<std::string>{"Ragdoll:Ground"}));
}

TEST_F(PhysicsMovementTest, ABodyInTheRiverSinksToTheBed) {
    scene(std::string(kGround) + R"(, {"name": "Wreck", "position": [10, 3, 0], "components": [
        {"type": "RigidBody"}, {"type": "Collider", "radius": 0.5}]})");
    fixture.frames(180);
    // The river bed is flat from x = 7 to 13, so the ball rests straight above x = 10, its radius
    // over the bed.
    EXPECT_NEAR(object("Wreck").position().y, -1.2f + 0.5f, 1e-3f);
}

TEST_F(PhysicsMovementTest, ABodyLandsOnASolidAndBothHearTheCollisionOnce) {
    scene(R"({"name": "Ragdoll", "position": [0, 3, 0], "components": [
            {"type": "RigidBody"}, {"type": "CollisionLog"}],
         "children": [
            {"name": "Torso", "components": [{"type": "Collider", "shape": "Box", "size": [1, 1, 1]},
                                              {"type": "CollisionLog"}]},
            {"name": "Head", "position": [0, 0.6, 0.8], "components": [
                {"type": "Collider", "radius": 0.4}]}]},
        {"name": "Rock", "components": [{"type": "Collider", "shape": "Box", "size": [4, 1, 4]},
                                        {"type": "CollisionLog"}]})");
    fixture.frames(180);
    // The rock's top is at 0.5 and the torso reaches 0.5 down. The head ends 0.2 above the body's
    // origin and stays clear of the rock.
    EXPECT_NEAR(object("Ragdoll").position().y, 1.0f, 0.02f) << "the torso rests on the rock's top";
    EXPECT_NEAR(object("Ragdoll").position().x, 0.0f, 1e-3f);
    // Rock hears Torso, the object with the collider, and not the body above it. Head overlaps
    // Torso, being 0.32 from it with a radius of 0.4, yet no entry comes of that.
    EXPECT_EQ(collisions, (std::vector<std::string>{"Torso:Rock", "Ragdoll:Rock", "Rock:Torso"}))
        << "the torso and the body carrying it hear it; torso and head never collide";
}

TEST_F(PhysicsMovementTest, ASlidingBodyComesToARest) {
    scene(std::string(kGround) + R"(, {"name": "Crate", "position": [0, 0.5, 0],
        "components": [{"type": "RigidBody", "velocity": [3, 0, 0]},
                       {"type": "Collider", "shape": "Box"}]})");
    fixture.frames(120);
    const float stoppedAt = object("Crate").position().x;
    // Friction 0.6 x g slows it by about 5.9 units per second per second: it stops near 0.76.
    EXPECT_NEAR(stoppedAt, 9.0f / (2.0f * 0.6f * 9.81f), 0.1f);
    fixture.frames(60);
    // Compared almost exactly, so even a slow creep during the further second would be noticed.
    EXPECT_FLOAT_EQ(object("Crate").position().x, stoppedAt);
}

TEST_F(PhysicsMovementTest, ForcesAndDragChangeTheVelocity) {
    struct Case {
        const char* body;
        const char* push;
        float speedAfterOneSecond;
    };
    const std::vector<Case> cases = {
        // A steady 10 on mass 2: 5 units per second after a second.
        {R"({"type": "RigidBody", "mass": 2, "useGravity": false})", R"([10, 0, 0])", 5.0f},
        // Drag 1 from 4 units per second: 4 / (1 + 1/60)^60, about 1.48.
        {R"({"type": "RigidBody", "useGravity": false, "drag": 1, "velocity": [4, 0, 0]})",
         R"([0, 0, 0])", 4.0f * std::pow(1.0f + 1.0f / 60.0f, -60.0f)},
    };
    for (const Case& c : cases) {
        // The body comes before the push that needs it, and with gravity off in both cases the
        // push and the drag are what changes its speed.
        scene(std::string(R"({"name": "Body", "position": [0, 10, 0], "components": [)") + c.body +
              R"(, {"type": "SteadyPush", "force": )" + c.push + "}]}");
        // The first frame stepped once already; run the rest of the second.
        fixture.frames(59);
        EXPECT_NEAR(object("Body").getComponent<RigidBody>()->velocity.x, c.speedAfterOneSecond,
                    0.01f)
            << c.body;
    }
}

TEST_F(PhysicsMovementTest, MovePositionPutsTheBodyThereInTheNextStepKeepingItsVelocity) {
    scene(R"({"name": "Body", "components": [
        {"type": "RigidBody", "useGravity": false, "velocity": [0, 0, 6]}]})");
    RigidBody& body = *object("Body").getComponent<RigidBody>();
    // Notes the target; the object itself is not placed until the step.
    body.movePosition(Vec3(3.0f, 20.0f, 0.0f));
    EXPECT_EQ(object("Body").position().y, 0.0f) << "not before the step";
    fixture.frames(1);
    // The step puts it exactly there without adding the velocity's 0.1, so z is 0.
    EXPECT_EQ(object("Body").position(), Vec3(3.0f, 20.0f, 0.0f));
    fixture.frames(1);
    // The velocity of 6 was kept through the jump and moves the body by 6 / 60 = 0.1 in the step
    // after.
    EXPECT_NEAR(object("Body").position().z, 0.1f, 1e-4f);
}

TEST_F(PhysicsMovementTest, FrozenRotationStopsABodyFromTurning) {
    for (const bool frozen : {true, false}) {
        scene(std::string(R"({"name": "Body", "components": [{"type": "RigidBody",
            "useGravity": false, "angularDrag": 0, "angularVelocity": [0, 90, 0],
            "freezeRotation": )") +
              (frozen ? "true" : "false") + "}]}");
        // With the frame from scene() this makes one second: 90 degrees at full rate, as the
        // angular drag is 0, or none when frozen.
        fixture.frames(59);
        EXPECT_NEAR(object("Body").eulerAngles().y, frozen ? 0.0f : 90.0f, 0.5f);
    }
}

TEST_F(PhysicsMovementTest, NothingFallsWhileTheGameIsPaused) {
    scene(R"({"name": "Body", "position": [0, 10, 0], "components": [{"type": "RigidBody"}]})");
    // Read after scene() has run its frame, as the body has already fallen one step by then and is
    // no longer at exactly 10.
    const float before = object("Body").position().y;
    fixture.engine().setTimeScale(0.0f);
    fixture.frames(60);
    // Exact equality, since with no steps run not even a rounding difference may appear.
    EXPECT_EQ(object("Body").position().y, before);
}

}  // namespace
}  // namespace rb
