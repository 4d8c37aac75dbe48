// How long a component's delayed sequences live. They outlast their object being switched
// off: a sequence started by a component keeps waiting and runs its steps on time while the
// object is inactive. They end only with the scene, or when the owner's object is destroyed.
// The crocodile relies on this rule not at all: the components that show its body again sit on
// the rig, which stays active.
#include <gtest/gtest.h>

#include "hub/Engine.h"
#include "support/EngineOnlyFixture.h"

namespace rb {
namespace {

int rings = 0;

class AlarmClock : public Component {
public:
    float waitSeconds = 2.0f;
    void start() override {
        startSequence("ring", waitSeconds, [] { ++rings; });
    }
    static void describe(Describe<AlarmClock>& d) {
        d.field("waitSeconds", &AlarmClock::waitSeconds);
    }
};

class SequenceLifetime : public ::testing::Test {
protected:
    SequenceLifetime() {
        rings = 0;
        fixture.registry().add<AlarmClock>("AlarmClock");
        fixture.loadSceneText(
            R"({"objects": [{"name": "Clock", "components": [{"type": "AlarmClock"}]}]})");
        fixture.frames(1);  // started: the sequence waits 2 seconds
    }
    GameObject& clock() { return *fixture.engine().scene().resolve("Clock"); }

    test::EngineOnlyFixture fixture;
};

TEST_F(SequenceLifetime, KeepsWaitingAndRunsOnTimeWhileItsObjectIsInactive) {
    clock().setActive(false);
    fixture.frames(60);
    EXPECT_EQ(rings, 0);
    EXPECT_EQ(fixture.engine().scene().sequences().pending(), 1u);
    fixture.frames(61);
    EXPECT_EQ(rings, 1) << "due 2 seconds after it started, object switched off or not";
}

TEST_F(SequenceLifetime, SwitchingTheObjectBackOnNeitherRepeatsNorRestartsIt) {
    clock().setActive(false);
    fixture.frames(30);
    clock().setActive(true);
    fixture.frames(200);
    EXPECT_EQ(rings, 1);
}

TEST_F(SequenceLifetime, EndsWithTheOwnersObjectOrTheScene) {
    fixture.engine().destroy(clock());
    fixture.frames(200);
    EXPECT_EQ(rings, 0) << "destroyed owner";

    fixture.loadSceneText(
        R"({"objects": [{"name": "Clock", "components": [{"type": "AlarmClock"}]}]})");
    fixture.frames(1);
    fixture.loadSceneText(R"({"objects": []})");
    fixture.frames(200);
    EXPECT_EQ(rings, 0) << "scene changed";
}

}  // namespace
}  // namespace rb
