// The engine's frame, game time, scenes, lookups, destruction, sequences and failure rule, as
// the game's components rely on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/Log.h"
#include "hub/Engine.h"
#include "support/EngineOnlyFixture.h"

namespace rb {
namespace {

// Writes what the engine called, in order, to one shared journal.
std::vector<std::string> journal;

// Every callback appends the label plus a fixed suffix to the journal, so a test reads the
// engine's call order straight from the list of strings. LoudRecorder inherits these callbacks and
// writes in the same form.
class Recorder : public Component {
public:
    std::string label = "r";
    ObjectRef other;
    float sequenceWait = -1.0f;  // < 0: starts no sequence

    void start() override {
        journal.push_back(label + ".start");
        // A wait of 0 passes this check and does start a sequence; the first test below expects it
        // to run in the same frame as start, between update and lateUpdate.
        if (sequenceWait >= 0.0f) {
            // The label is read when the sequence runs, not when it is started, so this component
            // must still exist at that moment.
            startSequence("seq", sequenceWait, [this] { journal.push_back(label + ".sequence"); });
        }
    }
    void fixedUpdate() override { journal.push_back(label + ".fixed"); }
    void update() override { journal.push_back(label + ".update"); }
    void lateUpdate() override { journal.push_back(label + ".late"); }

    // These names are the keys the scene texts use. A key left out leaves the initializer in
    // place, which is why an unlabelled Recorder journals lines such as "r.update".
    static void describe(Describe<Recorder>& d) {
        d.field("label", &Recorder::label)
            .field("other", &Recorder::other)
            .field("sequenceWait", &Recorder::sequenceWait);
    }
};

// Uses a reference on every frame; a scene that leaves it unset makes that step fail.
class NeedsReference : public Component {
public:
    ObjectRef target;
    int updatesFinished = 0;
    void update() override {
        target->setActive(true);
        // Reached only if the line above succeeded, so a count still at 0 after many frames shows
        // that the handler was left at the failure.
        ++updatesFinished;
    }
    static void describe(Describe<NeedsReference>& d) {
        d.field("target", &NeedsReference::target);
    }
};

// A kind of Recorder: a question for every Recorder must find it too.
class LoudRecorder : public Recorder {
public:
    static void describe(Describe<LoudRecorder>& d) {
        // &Recorder::label is a pointer to a member of Recorder, not of LoudRecorder, so the
        // field's type is named outright instead of being left to deduction.
        d.field<std::string>("label", &Recorder::label);
    }
};

class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        // googletest builds a new fixture for each test, but the journal is a global that outlives
        // them, so lines from an earlier test would otherwise be counted here.
        journal.clear();
        // The types must be registered before a test loads a scene text that names them under
        // "type".
        fixture.registry().add<Recorder>("Recorder");
        fixture.registry().add<LoudRecorder>("LoudRecorder");
        fixture.registry().add<NeedsReference>("NeedsReference");
    }
    Engine& engine() { return fixture.engine(); }

    test::EngineOnlyFixture fixture;
};

TEST_F(EngineTest, FrameRunsStartsPhysicsUpdatesSequencesThenLateUpdates) {
    fixture.loadSceneText(R"({"objects": [{"name": "A", "components": [
        {"type": "Recorder", "label": "a", "sequenceWait": 0}]}]})");
    fixture.frames(1);
    // The whole journal is compared, so an extra call, such as a second physics step in the frame,
    // fails the test just as a wrong order does.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.start", "a.fixed", "a.update", "a.sequence", "a.late"}));
}

TEST_F(EngineTest, GameTimeCountsFromProgramStartAndStandsStillWhilePaused) {
    fixture.loadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    fixture.frames(60);
    // 60 default frames make one second, so a frame is 1/60 s; the 30 frames after the next load
    // add the other half second.
    EXPECT_NEAR(engine().time(), 1.0, 1e-4);
    fixture.loadSceneText(R"({"objects": []})");
    fixture.frames(30);
    EXPECT_NEAR(engine().time(), 1.5, 1e-4) << "a new scene does not restart game time";

    engine().setTimeScale(0.0f);
    fixture.loadSceneText(R"({"objects": [{"name": "A", "components": [{"type": "Recorder"}]}]})");
    // Drops the fixed and update lines of the first 60 frames, so that the counts below cover the
    // ten paused frames alone.
    journal.clear();
    fixture.frames(10);
    EXPECT_NEAR(engine().time(), 1.5, 1e-4);
    EXPECT_EQ(engine().deltaTime(), 0.0f);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.fixed"), 0)
        << "no physics step while paused";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.update"), 10) << "updates still run";
}

TEST_F(EngineTest, FindSeesActiveObjectsOnlyWhileReferencesReachInactiveOnes) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Hidden", "tag": "Enemy", "active": false},
        {"name": "Holder", "components": [{"type": "Recorder", "other": "Hidden"}]}]})");
    EXPECT_EQ(engine().find("Hidden"), nullptr);
    EXPECT_EQ(engine().findWithTag("Enemy"), nullptr);
    const auto* holder = scene.find("Holder")->getComponent<Recorder>();
    ASSERT_NE(holder->other.get(), nullptr);
    holder->other->setActive(true);
    // The same object that find missed above is now returned, so it was its inactive state that
    // hid it, not its name.
    EXPECT_EQ(engine().find("Hidden"), holder->other.get());
}

// The scene answers for its components of a type from lists it keeps; they must follow every
// component that is added, destroyed or carried into the next scene after the first question.
TEST_F(EngineTest, ComponentsOfATypeFollowTheSceneAsComponentsComeAndGo) {
    const auto labels = [](const Scene& scene) {
        std::vector<std::string> out;
        for (const Recorder* recorder : scene.componentsOfType<Recorder>()) {
            out.push_back(recorder->label);
        }
        return out;
    };
    Scene& first = fixture.loadSceneText(R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "label": "a"}]},
        {"name": "B", "components": [{"type": "NeedsReference"}]},
        {"name": "C", "active": false, "components": [{"type": "LoudRecorder", "label": "c"}]}]})");
    // This is the first question about Recorder; the later ones check that the answer keeps up
    // with an addition, a destruction and a load.
    EXPECT_EQ(labels(first), (std::vector<std::string>{"a", "c"}))
        << "kinds of the type and components of inactive objects count, in creation order";

    const ComponentType& recorderType = *engine().registry().find("Recorder");
    auto added = recorderType.create();
    // The cast holds because the type registered as "Recorder" creates a Recorder. The label has
    // to be set before the pointer is moved away below.
    static_cast<Recorder&>(*added).label = "d";
    first.addComponent(first.createObject("D"), std::move(added), recorderType);
    EXPECT_EQ(labels(first), (std::vector<std::string>{"a", "c", "d"}));

    engine().destroy(*first.find("A"));
    EXPECT_EQ(labels(first), (std::vector<std::string>{"a", "c", "d"})) << "until the frame ends";
    fixture.frames(1);
    EXPECT_EQ(labels(first), (std::vector<std::string>{"c", "d"}));

    // Only D is marked to be kept, so "c" is missing from the next scene's answer although its
    // component was still there before the load.
    first.keepAcrossLoads(*first.find("D"));
    Scene& next = fixture.loadSceneText(
        R"({"objects": [{"name": "E", "components": [{"type": "Recorder", "label": "e"}]}]})");
    EXPECT_EQ(labels(next), (std::vector<std::string>{"e", "d"}))
        << "the new scene's own, then those that came along";
    // B held the only NeedsReference and was not kept, so nothing of that type may turn up here.
    EXPECT_EQ(next.componentsOfType<NeedsReference>().size(), 0u);
}

// What each class of component is remembered after the first question about it, so the
// answers must hold for every class whichever is asked about first, on every later question.
TEST_F(EngineTest, AnObjectsComponentOfATypeIsTheFirstThatIsOneOrDerivesFromOne) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Plain", "components": [{"type": "NeedsReference"}, {"type": "Recorder", "label": "a"}]},
        {"name": "Loud", "components": [{"type": "LoudRecorder", "label": "b"}, {"type": "Recorder", "label": "c"}]},
        {"name": "None", "components": [{"type": "NeedsReference"}]}]})");
    // The second pass repeats each question once its answer can have been remembered, including
    // the ones answered with null.
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(scene.find("Plain")->getComponent<LoudRecorder>(), nullptr);
        EXPECT_EQ(scene.find("Plain")->getComponent<Recorder>()->label, "a");
        // An exact match on type would give "c"; the LoudRecorder listed before it counts as a
        // Recorder too, so the answer is "b".
        EXPECT_EQ(scene.find("Loud")->getComponent<Recorder>()->label, "b") << "a kind of Recorder";
        EXPECT_EQ(scene.find("Loud")->getComponent<LoudRecorder>()->label, "b");
        EXPECT_EQ(scene.find("None")->getComponent<Recorder>(), nullptr);
        EXPECT_NE(scene.find("None")->getComponent<NeedsReference>(), nullptr);
    }
}

TEST_F(EngineTest, ComponentOnAnInactiveObjectStartsWhenItsObjectFirstBecomesActive) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Parent", "active": false, "children": [
            {"name": "Child", "components": [{"type": "Recorder", "label": "child"}]}]}]})");
    fixture.frames(3);
    EXPECT_TRUE(journal.empty()) << "no calls at all while inactive";
    // Only the parent was switched off; activating it is enough to start the component on its
    // child.
    scene.resolve("Parent")->setActive(true);
    fixture.frames(1);
    // Stops the test on an empty journal, because front() on an empty vector is undefined.
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), "child.start");
}

TEST_F(EngineTest, DestructionWaitsForTheEndOfTheFrameOrTheDelayInGameTime) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [{"name": "Now"}, {"name": "Later"}]})");
    GameObject* now = scene.find("Now");
    engine().destroy(*now);
    EXPECT_EQ(scene.find("Now"), now) << "still there during the frame";
    fixture.frames(1);
    EXPECT_EQ(scene.find("Now"), nullptr);

    engine().destroy(*scene.find("Later"), 1.0);
    engine().setTimeScale(0.0f);
    // 120 frames are two seconds of real frame time, twice the delay, yet with the time scale at 0
    // none of it counts.
    fixture.frames(120);
    EXPECT_NE(scene.find("Later"), nullptr) << "the delay is game time";
    engine().setTimeScale(1.0f);
    // 59 frames come to about 0.98 s and two more to about 1.02 s, so the checks sit on either
    // side of the 1 s delay and do not depend on rounding at exactly 60 frames.
    fixture.frames(59);
    EXPECT_NE(scene.find("Later"), nullptr);
    fixture.frames(2);
    EXPECT_EQ(scene.find("Later"), nullptr);
}

TEST_F(EngineTest, AFailedStepIsLoggedOnceAndTheFrameGoesOn) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [
        {"name": "Broken", "components": [{"type": "NeedsReference"}]},
        {"name": "Fine", "components": [{"type": "Recorder"}]}]})");
    // Empties the log first, so the single warning expected below comes from these 100 frames, in
    // each of which the update fails.
    engineLog().takeWarnings();
    fixture.frames(100);
    const auto warnings = engineLog().takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("NeedsReference.update"), std::string::npos) << warnings[0];
    EXPECT_EQ(scene.find("Broken")->getComponent<NeedsReference>()->updatesFinished, 0)
        << "the rest of the handler is skipped";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "r.update"), 100) << "others keep running";
}

TEST_F(EngineTest, SequencesDueInTheSameFrameRunInTheOrderTheyWereStarted) {
    fixture.loadSceneText(R"({"objects": [
        {"name": "Late", "components": [{"type": "Recorder", "label": "first", "sequenceWait": 0.5}]},
        {"name": "Early", "components": [{"type": "Recorder", "label": "second", "sequenceWait": 0.2}]}]})");
    fixture.frames(2, 1.0f);  // long frames: both fall due in the second
    std::vector<std::string> sequences;
    for (const auto& line : journal) {
        if (line.find(".sequence") != std::string::npos) sequences.push_back(line);
    }
    // Ordered by due time, "second" with its 0.2 s wait would come first; the expected order
    // follows the starts instead.
    EXPECT_EQ(sequences, (std::vector<std::string>{"first.sequence", "second.sequence"}));
}

TEST_F(EngineTest, EqualRequestsWhileGameTimeStandsStillAreMergedAndTheFirstKeepsItsTimeline) {
    Scene& scene = fixture.loadSceneText(R"({"objects": [{"name": "A"}]})");
    const void* owner = scene.find("A");
    int runs = 0;
    engine().setTimeScale(0.0f);
    for (int frame = 0; frame < 36000; ++frame) {  // ten minutes at 60 frames a second
        // Owner, name and wait are the same on every pass, which is what makes the requests equal.
        engine().startSequence(owner, "kind", 3.0, [&runs] { ++runs; });
        engine().runFrame(1.0f / 60.0f);
    }
    EXPECT_EQ(scene.sequences().pending(), 1u);
    engine().setTimeScale(1.0f);
    // 179 frames are about 2.98 s, just short of the 3 s wait, and two more pass it. A single run
    // then shows that the 36000 requests left one sequence behind.
    fixture.frames(179);
    EXPECT_EQ(runs, 0);
    fixture.frames(2);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace rb
