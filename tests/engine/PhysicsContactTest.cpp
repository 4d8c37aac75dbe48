// Contacts between colliders: when they begin and end, who hears of them, and the grid that
// finds the pairs agreeing with a test of every pair.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "base/StepFailure.h"
#include "hub/Engine.h"
#include "physics/Collider.h"
#include "physics/Physics.h"
#include "support/EngineOnlyFixture.h"

namespace rb {
namespace {

// Builds small scenes from JSON text, runs whole frames of the engine, and compares the contact
// events heard, or the contacts the physics holds, with what the geometry says they should be.
// Events travel from the physics step through ContactLog into this one shared list, and takeHeard
// empties it between checks. A moved object changes nothing in the list until the next call of
// frames, so each check moves, steps, then reads. The shape table skips the engine and asks
// shapeGap directly, while the broad phase tests compare inContact, the step's record, with
// touching or with the order of creation.
std::vector<std::string> heard;

// Writes every contact its object hears as "Object.event:Other".
class ContactLog : public Component {
public:
    bool failFirst = false;  // throws before writing, to show the others still hear it

    void onTriggerEnter(Collider& other) override { note("enter", other); }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    // The end of a solid contact has no handler here, so a solid pair that parts leaves the list
    // empty.
    void onCollisionEnter(Collider& other) override { note("collide", other); }

    // Makes the flag settable from scene text, as the test with a failing handler does for one of
    // A's two logs.
    static void describe(Describe<ContactLog>& d) { d.field("failFirst", &ContactLog::failFirst); }

private:
    // The left name is the object that hears, the right one the object it touched, so one contact
    // heard by both sides gives two mirrored entries.
    void note(const char* event, Collider& other) {
        if (failFirst) failStep("this handler fails");
        heard.push_back(gameObject().name() + "." + event + ":" + other.gameObject().name());
    }
};

class PhysicsContactTest : public ::testing::Test {
protected:
    PhysicsContactTest() {
        // The list outlives each test, while gtest builds a new fixture object for every test, so
        // clearing it here keeps one test's leftovers out of the next.
        heard.clear();
        // The type has to be registered before any scene text naming "ContactLog" is loaded.
        fixture.registry().add<ContactLog>("ContactLog");
    }

    // Two objects, A at the origin and B far away, each with a collider and a ContactLog.
    Scene& twoObjects(const std::string& colliderA, const std::string& colliderB) {
        // Each argument is one whole JSON component, spliced in before that object's log. At x =
        // 20 two spheres of radius 1 are 18 units apart, so loading alone starts no contact.
        return fixture.loadSceneText(R"({"objects": [
            {"name": "A", "components": [)" +
                                     colliderA + R"(, {"type": "ContactLog"}]},
            {"name": "B", "position": [20, 0, 0], "components": [)" +
                                     colliderB + R"(, {"type": "ContactLog"}]}]})");
    }
    // Sets the distance between the centres, as A stays at the origin. B is looked up by name at
    // each call, so this works on whichever scene was loaded last.
    void moveB(float x) { fixture.engine().scene().resolve("B")->setPosition(Vec3(x, 0.0f, 0.0f)); }
    // Hands over the entries and leaves the list empty, so each check sees just what happened
    // since the one before. Calls that drop the result serve to discard the events of the setup.
    std::vector<std::string> takeHeard() { return std::exchange(heard, {}); }

    test::EngineOnlyFixture fixture;
};

// Two spheres of radius 1 touch up to a centre distance of 2: 1.5 and 1.9 are in contact, 2.1 and
// 5 are not.
const char* kTriggerSphere = R"({"type": "Collider", "radius": 1, "isTrigger": true})";
const char* kSolidSphere = R"({"type": "Collider", "radius": 1})";

TEST_F(PhysicsContactTest, TriggerContactBeginsAndEndsForBothObjectsEachHearingTheOther) {
    twoObjects(kTriggerSphere, kSolidSphere);
    fixture.frames(2);
    EXPECT_TRUE(takeHeard().empty());

    moveB(1.5f);
    fixture.frames(1);
    // The whole vector is compared, so the order counts too: A, made first, hears before B.
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.enter:B", "B.enter:A"}));
    fixture.frames(10);
    EXPECT_TRUE(takeHeard().empty()) << "a lasting contact begins once";

    moveB(5.0f);
    fixture.frames(1);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.exit:B", "B.exit:A"}));
}

// One trigger is enough to make the contact a trigger contact for both sides; the solid events
// come when neither is one.
TEST_F(PhysicsContactTest, KindOfContactFollowsWhetherEitherSideIsATrigger) {
    struct Case {
        const char* a;
        const char* b;
        std::vector<std::string> onBegin;
        std::vector<std::string> onEnd;
    };
    const std::vector<Case> cases = {
        {kTriggerSphere, kSolidSphere, {"A.enter:B", "B.enter:A"}, {"A.exit:B", "B.exit:A"}},
        {kTriggerSphere, kTriggerSphere, {"A.enter:B", "B.enter:A"}, {"A.exit:B", "B.exit:A"}},
        {kSolidSphere, kSolidSphere, {"A.collide:B", "B.collide:A"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Loading replaces the scene of the case before. That pair had already parted and its
        // events had been taken, so nothing carries over into this case.
        twoObjects(c.a, c.b);
        fixture.frames(1);
        moveB(1.9f);
        // Five frames rather than one, so an event repeated while the contact lasts would show up
        // as extra entries.
        fixture.frames(5);
        EXPECT_EQ(takeHeard(), c.onBegin);
        moveB(2.1f);  // 0.1 apart: no longer touching
        fixture.frames(1);
        EXPECT_EQ(takeHeard(), c.onEnd);
    }
}

TEST_F(PhysicsContactTest, CollisionBeginsAgainOnlyAfterThePairHasParted) {
    twoObjects(kSolidSphere, kSolidSphere);
    moveB(1.0f);
    // Half a second of overlap must still count as a single beginning.
    fixture.frames(30);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.collide:B", "B.collide:A"}));
    // A gap of 1 for one frame is enough to forget the pair. The parting is not logged for solids,
    // so the next check holds just the second beginning.
    moveB(3.0f);
    fixture.frames(1);
    moveB(1.0f);
    fixture.frames(1);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.collide:B", "B.collide:A"}));
}

TEST_F(PhysicsContactTest, CollidersThatNeverMoveKeepTheirContactWithoutRepeatingIt) {
    twoObjects(kTriggerSphere, kSolidSphere);
    moveB(1.0f);
    // Neither object moves during these frames, so the contact must survive without any change of
    // position to renew it.
    fixture.frames(60);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.enter:B", "B.enter:A"}));
    // The silence alone could also mean the contact was lost; the count shows it is still held,
    // once for the pair and not once for each side.
    EXPECT_EQ(fixture.engine().physics().contactCount(), 1u);
    moveB(4.0f);
    fixture.frames(1);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.exit:B", "B.exit:A"}));
}

TEST_F(PhysicsContactTest, DeactivatedObjectEndsItsContactAndOnlyTheActiveSideHearsIt) {
    Scene& scene = twoObjects(kTriggerSphere, kSolidSphere);
    moveB(1.0f);
    fixture.frames(1);
    // Drops the two enter events so that the check below sees the exit alone.
    takeHeard();

    scene.resolve("B")->setActive(false);
    fixture.frames(1);
    // B is inactive by the time the contact ends, so its own log stays silent while A still learns
    // that B has gone.
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.exit:B"}));
    // B has not moved, so switching it on must by itself begin a new contact, heard by both again.
    scene.resolve("B")->setActive(true);
    fixture.frames(1);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.enter:B", "B.enter:A"}));
}

TEST_F(PhysicsContactTest, DisabledColliderEndsItsContact) {
    Scene& scene = twoObjects(kTriggerSphere, kSolidSphere);
    moveB(1.0f);
    fixture.frames(1);
    takeHeard();
    // Just the collider goes off. Both objects and their logs stay active, so both hear the exit,
    // unlike with a deactivated object.
    scene.resolve("A")->getComponent<Collider>()->setEnabled(false);
    fixture.frames(1);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.exit:B", "B.exit:A"}));
    // A disabled collider must not start the contact anew, though the spheres still overlap by a
    // whole unit.
    fixture.frames(5);
    EXPECT_TRUE(takeHeard().empty());
}

TEST_F(PhysicsContactTest, DestroyedObjectEndsItsContactsWithoutAWord) {
    Scene& scene = twoObjects(kTriggerSphere, kSolidSphere);
    moveB(1.0f);
    fixture.frames(1);
    takeHeard();
    // Unlike deactivation, destruction silences the surviving side as well: A gets no exit for B.
    fixture.engine().destroy(*scene.resolve("B"));
    fixture.frames(3);
    EXPECT_TRUE(takeHeard().empty()) << "a water volume must not see an eaten prey leave";
    // The pair is dropped from the record too, so no contact is left that refers to the destroyed
    // collider.
    EXPECT_EQ(fixture.engine().physics().contactCount(), 0u);
}

TEST_F(PhysicsContactTest, NothingTouchesWhileTheGameIsPaused) {
    twoObjects(kTriggerSphere, kSolidSphere);
    fixture.frames(1);
    // The spheres are brought together while time stands still, so the overlap exists but no event
    // may come from it in thirty frames.
    fixture.engine().setTimeScale(0.0f);
    moveB(1.0f);
    fixture.frames(30);
    EXPECT_TRUE(takeHeard().empty());
    fixture.engine().setTimeScale(1.0f);
    // The first running frame finds the overlap that arose during the pause, with no further move
    // needed.
    fixture.frames(1);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"A.enter:B", "B.enter:A"}));
}

TEST_F(PhysicsContactTest, EveryComponentHearsEvenWhenOneOfThemFails) {
    fixture.loadSceneText(R"({"objects": [
        {"name": "A", "components": [
            {"type": "Collider", "radius": 1, "isTrigger": true},
            {"type": "ContactLog", "failFirst": true}, {"type": "ContactLog"}]},
        {"name": "B", "position": [1, 0, 0], "components": [
            {"type": "Collider", "radius": 1}, {"type": "ContactLog"}]},
        {"name": "Quiet", "position": [1, 0, 0], "components": [
            {"type": "Collider", "radius": 1}, {"type": "ContactLog"}]}]})");
    // Its log is off but its collider is still on, so A and B go on hearing Quiet while Quiet
    // writes nothing.
    fixture.engine().scene().resolve("Quiet")->getComponent<ContactLog>()->setEnabled(false);
    fixture.frames(1);
    // Three pairs begin in one step: A with B, A with Quiet, and B with Quiet, which share a spot.
    // Counting single entries leaves the order between pairs open.
    const std::vector<std::string> got = takeHeard();
    // Exactly one, because A's first log throws before writing and its second still writes. The
    // throw must not stop the frame either, or the later pairs would go unheard.
    EXPECT_EQ(std::count(got.begin(), got.end(), "A.enter:B"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "B.enter:A"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "A.enter:Quiet"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Quiet.enter:A"), 0) << "a disabled component";
    EXPECT_EQ(std::count(got.begin(), got.end(), "B.collide:Quiet"), 1);
}

// Switches an object on in its first physics step, as a rammed boat shows its passengers.
class ShowOnFirstStep : public Component {
public:
    // Filled from the object's name in the scene text, "B" in the test below.
    ObjectRef shown;
    void fixedUpdate() override {
        // An unset reference is skipped, and the activeSelf check makes the later steps do nothing
        // once the object is on.
        if (shown && !shown->activeSelf()) shown->setActive(true);
    }
    static void describe(Describe<ShowOnFirstStep>& d) {
        d.field("shown", &ShowOnFirstStep::shown);
    }
};

TEST_F(PhysicsContactTest, AnObjectShownDuringAStepIsTouchedOnceItsComponentsHaveStarted) {
    // Registered before the load for the same reason as ContactLog; the fixture does not know this
    // type.
    fixture.registry().add<ShowOnFirstStep>("ShowOnFirstStep");
    fixture.loadSceneText(R"({"objects": [
        {"name": "A", "components": [{"type": "Collider", "radius": 1}, {"type": "ContactLog"}]},
        {"name": "B", "active": false, "components": [
            {"type": "Collider", "radius": 1, "isTrigger": true}, {"type": "ContactLog"}]},
        {"name": "Shower", "components": [{"type": "ShowOnFirstStep", "shown": "B"}]}]})");
    // B comes on inside the first of the two steps, so the second could meet B's collider before
    // its components have started. The contact has to wait for that rather than be lost.
    fixture.frames(1, 1.0f / 30.0f);  // two physics steps in one frame
    fixture.frames(1, 1.0f / 30.0f);
    const auto contacts = takeHeard();
    // A search, not a comparison of the whole list: it leaves open in which step the contact is
    // heard and what else was heard.
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), "B.enter:A"), contacts.end())
        << "the newcomer hears the contact it was shown into";
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), "A.enter:B"), contacts.end());
}

// The two spheres share one centre and one is a trigger, so between two objects this would
// certainly be a contact.
TEST_F(PhysicsContactTest, CollidersOfOneObjectNeverTouchEachOther) {
    fixture.loadSceneText(R"({"objects": [{"name": "A", "components": [
        {"type": "Collider", "radius": 1}, {"type": "Collider", "radius": 2, "isTrigger": true},
        {"type": "ContactLog"}]}]})");
    fixture.frames(2);
    EXPECT_TRUE(takeHeard().empty());
}

TEST_F(PhysicsContactTest, ChildColliderFollowsItsParent) {
    fixture.loadSceneText(R"({"objects": [
        {"name": "Rig", "position": [10, 0, 0], "children": [
            {"name": "Body", "position": [0, 0, 2], "components": [
                {"type": "Collider", "shape": "Capsule", "radius": 0.5, "height": 2},
                {"type": "ContactLog"}]}]},
        {"name": "Water", "components": [
            {"type": "Collider", "shape": "Box", "size": [4, 2, 4], "isTrigger": true},
            {"type": "ContactLog"}]}]})");
    fixture.frames(1);
    EXPECT_TRUE(takeHeard().empty());
    // Moving the rig takes Body from (10, 0, 2) to (0, 0, 1), inside the water, which reaches 2
    // units each way along X and Z. Body's own local position is untouched, so the contact must
    // follow the world pose.
    fixture.engine().scene().resolve("Rig")->setPosition(Vec3(0.0f, 0.0f, -1.0f));
    fixture.frames(1);
    EXPECT_EQ(takeHeard(), (std::vector<std::string>{"Body.enter:Water", "Water.enter:Body"}));
}

// Where two shapes touch: a table of pairs placed just touching and just apart.
TEST(PhysicsShapeTest, ShapesTouchWhereTheirSurfacesMeet) {
    struct Case {
        const char* name;
        WorldShape s;
        WorldShape t;
        bool touching;
    };
    const Vec3 aligned[3] = {kRight, kUp, kForward};
    const Quat turn = quatFromEuler(Vec3(0.0f, 45.0f, 0.0f));
    // The box's three axes turned 45 degrees about Y. A box of half size 1 then points an upright
    // edge along X, reaching to the square root of 2, about 1.41, instead of 1.
    const Vec3 turned[3] = {turn * kRight, turn * kUp, turn * kForward};
    const WorldShape unitBox = WorldShape::box(Vec3(0.0f), aligned, Vec3(1.0f));
    const WorldShape diamond = WorldShape::box(Vec3(0.0f), turned, Vec3(1.0f));
    const float diagonal = std::sqrt(2.0f);
    const auto sphereAt = [](float x, float y, float r) {
        return WorldShape::sphere(Vec3(x, y, 0.0f), r);
    };
    // The ends lie at y = -1 and 1 and the round caps add r beyond them.
    const auto uprightAt = [](float x, float r) {
        return WorldShape::capsule(Vec3(x, -1.0f, 0.0f), Vec3(x, 1.0f, 0.0f), r);
    };
    // The corner cases catch a test made axis by axis. A sphere of radius 0.8 at (1.6, 1.6) is 0.6
    // past the box on each axis, yet 0.85 from its corner, so apart; at (1.5, 1.5) the corner is
    // 0.71 away, so touching. The lying capsule is likewise 0.4 past on two axes, 0.57 from the
    // edge, with radius 0.5.
    const std::vector<Case> cases = {
        {"spheres meeting", sphereAt(0, 0, 1), sphereAt(1.99f, 0, 1), true},
        {"spheres apart", sphereAt(0, 0, 1), sphereAt(2.1f, 0, 1), false},
        {"sphere on a box face", sphereAt(1.99f, 0, 1), unitBox, true},
        {"sphere near a box corner", sphereAt(1.6f, 1.6f, 0.8f), unitBox, false},
        {"sphere at a box corner", sphereAt(1.5f, 1.5f, 0.8f), unitBox, true},
        {"sphere by a turned box's corner", sphereAt(diagonal + 0.49f, 0, 0.5f), diamond, true},
        {"sphere past a turned box's corner", sphereAt(diagonal + 0.6f, 0, 0.5f), diamond, false},
        {"capsule beside a box", uprightAt(1.49f, 0.5f), unitBox, true},
        {"capsule apart from a box", uprightAt(1.6f, 0.5f), unitBox, false},
        {"capsule above a box", WorldShape::capsule(Vec3(0, 1.45f, 0), Vec3(0, 3, 0), 0.49f),
         unitBox, true},
        {"lying capsule across a box edge",
         WorldShape::capsule(Vec3(-3, 1.4f, 1.4f), Vec3(3, 1.4f, 1.4f), 0.5f), unitBox, false},
        {"capsules side by side", uprightAt(0, 0.5f), uprightAt(0.99f, 0.5f), true},
        {"capsules crossed apart", WorldShape::capsule(Vec3(-2, 0, 0), Vec3(2, 0, 0), 0.4f),
         WorldShape::capsule(Vec3(0, 0.9f, -2), Vec3(0, 0.9f, 2), 0.4f), false},
        {"boxes face to face", unitBox, WorldShape::box(Vec3(1.99f, 0, 0), aligned, Vec3(1.0f)),
         true},
        {"boxes apart", unitBox, WorldShape::box(Vec3(2.1f, 0, 0), aligned, Vec3(1.0f)), false},
        {"turned box corner into a face", unitBox,
         WorldShape::box(Vec3(1.0f + diagonal - 0.01f, 0, 0), turned, Vec3(1.0f)), true},
        {"turned box corner short of a face", unitBox,
         WorldShape::box(Vec3(1.0f + diagonal + 0.1f, 0, 0), turned, Vec3(1.0f)), false},
    };
    for (const Case& c : cases) {
        // A gap of zero or less counts as touching, so overlap shows as a negative or zero gap.
        EXPECT_EQ(shapeGap(c.s, c.t) <= 0.0f, c.touching)
            << c.name << ": gap " << shapeGap(c.s, c.t);
        // The order of the two shapes must not change the answer, also when they are of different
        // kinds.
        EXPECT_EQ(shapeGap(c.t, c.s) <= 0.0f, c.touching) << c.name << " (swapped)";
    }
}

TEST_F(PhysicsContactTest, ColliderShapeFollowsTheObjectsPoseAndScale) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Post", "position": [5, 0, 0], "rotation": [0, 90, 0], "scale": [2, 3, 1],
         "components": [{"type": "Collider", "shape": "Box", "size": [1, 1, 4],
                         "center": [0, 0.5, 1]}]},
        {"name": "Ball", "scale": [1, 3, 1], "components": [{"type": "Collider", "radius": 0.5}]},
        {"name": "Pole", "scale": [2, 2, 1], "components": [
            {"type": "Collider", "shape": "Capsule", "radius": 0.5, "height": 3}]}]})");
    const WorldShape post = scene.resolve("Post")->getComponent<Collider>()->worldShape();
    EXPECT_TRUE(post.isBox);
    // Centre offset (0, 0.5, 1) scaled to (0, 1.5, 1), then turned right: +Z becomes +X.
    EXPECT_NEAR(post.center.x, 6.0f, 1e-5f);
    EXPECT_NEAR(post.center.y, 1.5f, 1e-5f);
    // The extents stay along the box's own axes, before any turn: size (1, 1, 4) times scale (2,
    // 3, 1) is (2, 3, 4), halved to (1, 1.5, 2).
    EXPECT_NEAR(post.halfExtents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(post.halfExtents.y, 1.5f, 1e-5f);
    EXPECT_NEAR(post.halfExtents.z, 2.0f, 1e-5f);
    // The bounds follow the world's axes instead, so the turn by 90 degrees swaps the box's Z
    // length of 4 onto X.
    const Aabb postBox = post.bounds();
    EXPECT_NEAR(postBox.max.x - postBox.min.x, 4.0f, 1e-4f) << "the long side now lies along X";

    const WorldShape ball = scene.resolve("Ball")->getComponent<Collider>()->worldShape();
    // Scale (1, 3, 1) on radius 0.5 gives 1.5; the sphere stays round rather than stretching.
    EXPECT_FLOAT_EQ(ball.radius, 1.5f) << "a sphere grows with its largest scale";

    const WorldShape pole = scene.resolve("Pole")->getComponent<Collider>()->worldShape();
    // The radius doubles from 0.5 to 1 although the Z scale is 1: the larger sideways scale
    // decides.
    EXPECT_FLOAT_EQ(pole.radius, 1.0f);
    EXPECT_NEAR(pole.b.y - pole.a.y, 6.0f - 2.0f, 1e-5f) << "height 3 x 2, less the end caps";
}

// The grid finds exactly the pairs that a test of every pair finds, on random scenes of
// mixed shapes, sizes, wide volumes, hierarchies and movers, step after step.
TEST(PhysicsBroadPhaseTest, FindsTheSamePairsAsTestingEveryPair) {
    struct Case {
        std::uint32_t seed;
        int colliders;
        // Objects are placed within this distance of the origin along X and Z. Children are placed
        // so around their parent and can end up further out.
        float areaHalf;
        // How many of the first colliders become large flat boxes.
        int wide;
    };
    const std::vector<Case> cases = {
        {1, 60, 5.0f, 0},     // crowded: many pairs per cell
        {2, 300, 40.0f, 3},   // a level: sparse, with water volumes
        {3, 400, 20.0f, 10},  // many wide colliders over each other
        {4, 2, 0.5f, 0},      // tiny
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        test::EngineOnlyFixture fixture;
        Scene& scene = fixture.loadSceneText(R"({"objects": []})");
        const ComponentType& colliderType = *fixture.engine().registry().find("Collider");
        // One generator feeds both the placing and the later moves, so a seed fixes the whole run
        // of its case.
        std::mt19937 random(c.seed);
        const auto uniform = [&random](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(random);
        };
        std::vector<Collider*> colliders;
        std::vector<GameObject*> movers;
        for (int i = 0; i < c.colliders; ++i) {
            GameObject* parent = nullptr;
            // From C3 on, every seventh object hangs under the latest mover. C3 itself is no
            // mover, as 3 divides by 3, but it is carried whenever C2 moves.
            if (i % 7 == 3 && !movers.empty()) parent = movers.back();
            GameObject& object = scene.createObject("C" + std::to_string(i), parent);
            object.localPosition = Vec3(uniform(-c.areaHalf, c.areaHalf), uniform(-1.0f, 1.0f),
                                        uniform(-c.areaHalf, c.areaHalf));
            object.setLocalEulerAngles(Vec3(uniform(0, 30), uniform(0, 360), uniform(0, 30)));
            auto collider = std::make_unique<Collider>();
            // Takes the three shapes in turn. The same remainder picks the movers below, so
            // objects with the first shape move just when a parent carries them.
            collider->shape = static_cast<ColliderShape>(i % 3);
            collider->radius = uniform(0.1f, 1.5f);
            collider->height = uniform(0.5f, 4.0f);
            collider->size = Vec3(uniform(0.2f, 3.0f), uniform(0.2f, 3.0f), uniform(0.2f, 3.0f));
            collider->isTrigger = i % 2 == 0;
            // Replaces the shape and size drawn above with a slab 2 units high and 20 to 60 long
            // and wide.
            if (i < c.wide) {
                collider->shape = ColliderShape::Box;
                collider->size = Vec3(uniform(20.0f, 60.0f), 2.0f, uniform(20.0f, 60.0f));
            }
            // The scene takes ownership here. The plain pointers kept stay usable because nothing
            // is destroyed during the case.
            colliders.push_back(static_cast<Collider*>(
                &scene.addComponent(object, std::move(collider), colliderType)));
            if (i % 3 != 0) movers.push_back(&object);
        }
        Physics& physics = fixture.engine().physics();
        int touchingPairs = 0;
        for (int step = 0; step < 8; ++step) {
            fixture.frames(1);
            for (std::size_t i = 0; i < colliders.size(); ++i) {
                for (std::size_t j = i + 1; j < colliders.size(); ++j) {
                    // touching answers for this pair alone, while inContact tells what the step
                    // recorded. With 400 colliders that is 79,800 pairs after every step.
                    const bool expected = physics.touching(*colliders[i], *colliders[j]);
                    touchingPairs += expected ? 1 : 0;
                    ASSERT_EQ(physics.inContact(*colliders[i], *colliders[j]), expected)
                        << "step " << step << ": " << colliders[i]->gameObject().name() << " / "
                        << colliders[j]->gameObject().name();
                }
            }
            // Moves come after the comparison, so the next frame sees them first. Moving before it
            // would set new positions against the contacts of the old ones.
            for (GameObject* mover : movers) {
                // About half of the movers stay put in each round, so moved and unmoved colliders
                // meet in the same step.
                if (uniform(0, 1) < 0.5f) {
                    mover->localPosition += Vec3(uniform(-0.6f, 0.6f), 0.0f, uniform(-0.6f, 0.6f));
                }
            }
        }
        // Without this a scene where nothing touches would pass with nothing found. The case of
        // two colliders is left out, as it may well have no contact.
        if (c.colliders > 2) {
            EXPECT_GT(touchingPairs, 0) << "the case must have pairs to find";
        }
    }
}

// A box of any extent the scene can give it, up to a scale of 1e6 on a size of 1e6, touches
// what lies inside it; its cells are never counted out one by one (nor multiplied past 64 bits).
TEST(PhysicsBroadPhaseTest, ABoxOfAnyExtentTouchesWhatLiesInsideIt) {
    // Size times scale gives boxes of side 1, a million and a million million, all around the
    // small sphere at the origin.
    for (const char* scale : {"1", "1000000"}) {
        for (const char* size : {"1", "1000000"}) {
            SCOPED_TRACE(std::string("scale ") + scale + ", size " + size);
            test::EngineOnlyFixture fixture;
            Scene& scene = fixture.loadSceneText(
                std::string(R"({"objects": [{"name": "Big", "scale": [)") + scale + "," + scale +
                "," + scale +
                R"(], "components": [{"type": "Collider", "shape": "Box", "size": [)" + size + "," +
                size + "," + size + R"(], "isTrigger": true}]},
                {"name": "Small", "components": [{"type": "Collider", "radius": 0.1}]}]})");
            fixture.frames(2);
            EXPECT_TRUE(fixture.engine().physics().inContact(
                *scene.resolve("Big")->getComponent<Collider>(),
                *scene.resolve("Small")->getComponent<Collider>()));
        }
    }
}

// Past the budgets a crowd costs what they allow, and the pairs kept follow the grid's rule: in a
// cell whose share is short of all its pairs, each collider is paired with the next ones made
// after it; a wide box, once the wide boxes' budget is short, with the colliders made first.
TEST(PhysicsBroadPhaseTest, ACrowdPastTheBudgetsKeepsThePairsOfCreationOrder) {
    struct Case {
        const char* what;
        int crowds;  // each in a spot of its own, 10 units apart
        int each;
        int wide;  // boxes over everything, made first
    };
    const Case cases[] = {
        {"one crowd in one spot", 1, 3000, 0},
        {"crowds that together pass the step's budget", 60, 120, 0},
        {"wide boxes past their budget", 4, 250, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::EngineOnlyFixture fixture;
        Scene& scene = fixture.loadSceneText(R"({"objects": []})");
        const ComponentType& colliderType = *fixture.engine().registry().find("Collider");
        // Every collider is a trigger. The objects share one name, so the test tells them apart by
        // the pointers returned.
        const auto add = [&](const Vec3& at, bool wide) {
            GameObject& object = scene.createObject("C");
            object.localPosition = at;
            auto collider = std::make_unique<Collider>();
            collider->isTrigger = true;
            if (wide) {
                collider->shape = ColliderShape::Box;
                collider->size = Vec3(1000.0f);
            }
            return static_cast<Collider*>(
                &scene.addComponent(object, std::move(collider), colliderType));
        };
        std::vector<Collider*> wide;
        // The wide boxes must be made before the crowds, because the order of creation decides
        // which pairs are kept.
        for (int w = 0; w < c.wide; ++w) wide.push_back(add(Vec3(0.0f), true));
        std::vector<std::vector<Collider*>> crowds(c.crowds);
        for (int k = 0; k < c.crowds; ++k) {
            // A crowd shares one point, so each of its pairs truly touches: 3000 colliders make
            // 4,498,500 pairs, and sixty crowds of 120 make 428,400.
            for (int i = 0; i < c.each; ++i) {
                crowds[k].push_back(add(Vec3(10.0f * static_cast<float>(k), 0.0f, 0.0f), false));
            }
        }
        // A single frame, so the contacts checked are those of the first work on the crowd.
        fixture.frames(1);
        Physics& physics = fixture.engine().physics();
        for (const std::vector<Collider*>& crowd : crowds) {
            for (std::size_t i = 0; i + 1 < crowd.size(); ++i) {
                // Neighbours in creation order are the pairs that survive in every crowd, the last
                // crowd as much as the first.
                ASSERT_TRUE(physics.inContact(*crowd[i], *crowd[i + 1])) << i;
            }
            // These two touch as well, but they are furthest apart in creation order, so theirs is
            // a pair the budget leaves out.
            EXPECT_FALSE(physics.inContact(*crowd.front(), *crowd.back()));
        }
        if (!wide.empty()) {
            // Even the last wide box gets the first collider of the crowds, while the first box
            // does not reach the last one: the shortage falls on late colliders, not on late
            // boxes.
            EXPECT_TRUE(physics.inContact(*wide.back(), *crowds.front().front()));
            EXPECT_FALSE(physics.inContact(*wide.front(), *crowds.back().back()));
        }
        const std::size_t colliders = wide.size() + std::size_t(c.crowds) * c.each;
        // The record may pass the two budgets together by no more than one contact for each
        // collider, 3000 in the first case and 1100 in the third.
        EXPECT_LE(physics.contactCount(),
                  kMaxPairLooksPerStep + kMaxWidePairLooksPerStep + colliders);
    }
}

}  // namespace
}  // namespace rb
