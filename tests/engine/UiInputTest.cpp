// Where the player's touches and keys go: a tap on the topmost shown button invokes its
// handlers, covers and hidden panels keep buttons from being tapped, a finger on the joystick
// holds and drags it, keys drive it on the desktop, and several fingers work at once.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "scene/Scene.h"
#include "support/EngineOnlyFixture.h"
#include "ui/Button.h"
#include "ui/Input.h"
#include "ui/Joystick.h"
#include "ui/Panel.h"
#include "ui/Ui.h"

namespace rb {
namespace {

using test::EngineOnlyFixture;

// Frames of 1/60 s that take a key's push to the rim.
constexpr int kFramesToTheRim = 15;

// Notes which of its handlers ran, in order, for every recorder of the test.
std::vector<std::string>& calls() {
    // One list for the whole process, created at the first call. It outlives a test, so the
    // fixture's constructor has to empty it.
    static std::vector<std::string> list;
    return list;
}

class Recorder : public Component {
public:
    void A() { calls().push_back(gameObject().name() + ".A"); }
    void B() { calls().push_back(gameObject().name() + ".B"); }
    // Leaves no entry in the list. A failure shows up as a warning in the engine's log instead,
    // which the tap test reads.
    void Fail() { failStep("this handler always fails"); }
    // Leaves no entry either, so a test has to look at the stick itself to learn that this ran.
    void HideStick() { scene().resolve("Stick")->setActive(false); }

    static void describe(Describe<Recorder>& d) {
        // These strings are what the scene's "method" entries refer to, so a handler renamed here
        // has to be renamed in kScene too.
        d.handler("A", &Recorder::A)
            .handler("B", &Recorder::B)
            .handler("Fail", &Recorder::Fail)
            .handler("HideStick", &Recorder::HideStick);
    }
};

// A 1280 x 720 screen with two buttons side by side in a panel, a lock cover over the right
// one's twin, a caption over the left one, a hidden panel with a button of its own, and a
// joystick in the lower left whose press and release are recorded.
constexpr const char* kScene = R"({"objects": [
    {"name": "Handlers", "components": [{"type": "Recorder"}]},
    {"name": "Shown", "components": [{"type": "Panel", "alpha": 1}], "children": [
        {"name": "Left", "components": [
            {"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "offsetMin": [-300, -50], "offsetMax": [-100, 50]},
            {"type": "Sprite"},
            {"type": "Button", "onClick": [
                {"object": "Handlers", "component": "Recorder", "method": "A"},
                {"object": "Handlers", "component": "Recorder", "method": "Fail"},
                {"object": "Handlers", "component": "Recorder", "method": "B"}]}],
         "children": [
            {"name": "LeftIcon", "components": [
                {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1]}, {"type": "Sprite"}]},
            {"name": "LeftCaption", "components": [{"type": "Label", "text": "Left"}]}]},
        {"name": "Right", "components": [
            {"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
             "offsetMin": [100, -50], "offsetMax": [300, 50]},
            {"type": "Button", "onClick": [
                {"object": "Handlers", "component": "Recorder", "method": "B"}]}]},
        {"name": "Covered", "components": [
            {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
             "offsetMin": [-100, 20], "offsetMax": [100, 120]},
            {"type": "Button", "onClick": [
                {"object": "Handlers", "component": "Recorder", "method": "A"}]}]},
        {"name": "Cover", "components": [
            {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
             "offsetMin": [-100, 20], "offsetMax": [100, 120]},
            {"type": "Sprite", "colour": "#000000"}]},
        {"name": "UnderGlass", "components": [
            {"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
             "offsetMin": [-200, -200], "offsetMax": [0, 0]},
            {"type": "Button", "onClick": [
                {"object": "Handlers", "component": "Recorder", "method": "HideStick"}]}]},
        {"name": "Glass", "components": [
            {"type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
             "offsetMin": [-200, -200], "offsetMax": [0, 0]},
            {"type": "Sprite", "blocksTouches": false}]}]},
    {"name": "Hidden", "components": [{"type": "Panel", "alpha": 0}], "children": [
        {"name": "HiddenButton", "components": [
            {"type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
             "offsetMin": [-100, -120], "offsetMax": [100, -20]},
            {"type": "Button", "onClick": [
                {"object": "Handlers", "component": "Recorder", "method": "A"}]}]}]},
    {"name": "Stick", "components": [{"type": "Joystick",
        "onPress": {"object": "Handlers", "component": "Recorder", "method": "A"},
        "onRelease": {"object": "Handlers", "component": "Recorder", "method": "B"}}]}]})";

// Starts each test with kScene loaded and one frame already run. Tests push touches or keys, run
// frames, then look at the call list, the buttons and the stick; input takes effect in the frame
// after it is pushed, not at the push.
class UiInput : public ::testing::Test {
protected:
    UiInput() {
        // Has to come before the load, because the scene text names Recorder as a component type.
        fixture.registry().add<Recorder>("Recorder");
        scene = &fixture.loadSceneText(kScene);
        // The scene settles for a frame first, and then the calls and warnings gathered so far are
        // dropped, so a test counts just what its own input causes.
        fixture.frames(1);
        calls().clear();
        engineLog().takeWarnings();
    }

    Input& input() { return fixture.engine().input(); }
    void touch(int id, TouchPhase phase, Vec2 at) { input().pushTouch(TouchEvent{id, phase, at}); }
    // Down and up both arrive within one frame, the shortest tap there can be. It uses finger 0,
    // so tests that hold something meanwhile use other ids.
    void tap(Vec2 at) {
        touch(0, TouchPhase::Down, at);
        touch(0, TouchPhase::Up, at);
        fixture.frames(1);
    }
    // The size has to match the screen the input is hit-tested against, or taps would miss. Left,
    // for example, spans x 340 to 540 and y 310 to 410, which gives (440, 360).
    Vec2 centreOf(const std::string& name) {
        return screenRect(*scene->resolve(name), Vec2(1280, 720)).centre();
    }
    // Looked up afresh at each call, so it follows the scene pointer when a test loads another
    // scene. It also finds the stick while its object is switched off, which the pause test relies
    // on.
    Joystick& stick() { return *scene->resolve("Stick")->getComponent<Joystick>(); }
    JoystickCircle circle() { return joystickCircle(stick(), Vec2(1280, 720)); }

    EngineOnlyFixture fixture;
    // Borrowed from the fixture. Loading another scene makes it stale, so it has to be set again
    // from that load's result.
    Scene* scene = nullptr;
};

TEST_F(UiInput, ATapInvokesEveryHandlerOfTheButtonEvenWhenOneFails) {
    tap(centreOf("Left"));
    // The button lists A, Fail and B in that order. B being there shows that the failure in the
    // middle did not end the round.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Handlers.A", "Handlers.B"}));
    // Taking the warnings also empties the log. The constructor did so once already, so the single
    // warning expected here can come from nothing but the tap.
    const auto warnings = engineLog().takeWarnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("this handler always fails"), std::string::npos);
    // A tap within one frame shows the button pressed for that frame only.
    const Button& left = *scene->resolve("Left")->getComponent<Button>();
    EXPECT_TRUE(left.pressed());
    fixture.frames(1);
    EXPECT_FALSE(left.pressed());
}

TEST_F(UiInput, WhatATapLandsOn) {
    struct Case {
        const char* what;
        Vec2 at;
        std::vector<std::string> expected;
    };
    // The icon covers the left half of its button, x 340 to 440, so its centre is (390, 360). That
    // point is on the button too, though not at the button's own centre.
    const Vec2 leftIcon = screenRect(*scene->resolve("LeftIcon"), Vec2(1280, 720)).centre();
    // The caption case taps at (500, 360), past the icon's right edge at 440, so the caption is
    // the one element above the button there. The caption has no UiRect and therefore fills the
    // button. The last case, (640, 200), lies between the hidden button, which ends at y 120, and
    // the row of buttons that starts at y 310, and is far from the stick.
    const Case cases[] = {
        {"the right button", centreOf("Right"), {"Handlers.B"}},
        {"an icon on a button taps the button", leftIcon, {"Handlers.A", "Handlers.B"}},
        {"a caption does not get in the way",
         centreOf("Left") + Vec2(60, 0),
         {"Handlers.A", "Handlers.B"}},
        {"a cover keeps the button under it from being tapped", centreOf("Covered"), {}},
        {"a button on a hidden panel takes no taps", centreOf("HiddenButton"), {}},
        {"a sprite that lets touches through", centreOf("Glass"), {}},  // HideStick runs
        {"empty space", Vec2(640, 200), {}},
    };
    for (const Case& c : cases) {
        // Without this the entries of earlier cases would add up and the later comparisons would
        // fail.
        calls().clear();
        tap(c.at);
        EXPECT_EQ(calls(), c.expected) << c.what;
    }
    // Needed because an empty call list looks the same whether the glass let the tap through or
    // swallowed it. The stick being off tells the two apart.
    EXPECT_FALSE(scene->resolve("Stick")->activeSelf()) << "the button under the glass was tapped";
}

TEST_F(UiInput, ATapMustGoDownAndComeUpOnTheSameButton) {
    touch(0, TouchPhase::Down, centreOf("Left"));
    fixture.frames(1);
    // The down had a frame of its own, so the button reads as pressed while the finger rests on
    // it, before any handler has run.
    EXPECT_TRUE(scene->resolve("Left")->getComponent<Button>()->pressed());
    touch(0, TouchPhase::Move, centreOf("Right"));
    // The up lands on a button that never saw the down. The left one has the down without the up,
    // so neither counts as tapped.
    touch(0, TouchPhase::Up, centreOf("Right"));
    fixture.frames(1);
    EXPECT_TRUE(calls().empty()) << "slid off the left button onto the right one";
    EXPECT_FALSE(scene->resolve("Left")->getComponent<Button>()->pressed());

    // Down on the button, the panel hidden meanwhile, up on the same spot: no tap.
    touch(0, TouchPhase::Down, centreOf("Right"));
    fixture.frames(1);
    // An alpha of 0 hides the whole panel with its buttons. The touch began while the button was
    // shown, so this checks that the button must still be tappable when the finger comes up.
    scene->resolve("Shown")->getComponent<Panel>()->alpha = 0.0f;
    touch(0, TouchPhase::Up, centreOf("Right"));
    fixture.frames(1);
    EXPECT_TRUE(calls().empty());

    // An up with no down before it (the mouse released after entering the window) is nothing.
    scene->resolve("Shown")->getComponent<Panel>()->alpha = 1.0f;
    // Finger 3 has not been used before in this test, so there is no press for this up to
    // complete.
    touch(3, TouchPhase::Up, centreOf("Right"));
    fixture.frames(1);
    EXPECT_TRUE(calls().empty());
}

TEST_F(UiInput, AFingerOnTheStickPressesDragsAndReleasesIt) {
    const JoystickCircle c = circle();
    // The circle's centre is (129.6, 561.6) and its radius 93.6 pixels, so the finger goes down
    // 46.8 pixels to the right of the centre, which is a deflection of 0.5.
    touch(1, TouchPhase::Down, c.centre + Vec2(c.radius * 0.5f, 0));
    fixture.frames(1);
    EXPECT_TRUE(stick().held);
    EXPECT_NEAR(stick().deflection.x, 0.5f, 1e-4f);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Handlers.A"})) << "pressed once";

    // Screen y grows downwards while deflection y grows upwards, hence the minus for a drag up.
    // The finger is four radii out, and the length is cut to 1 with the direction kept.
    touch(1, TouchPhase::Move, c.centre + Vec2(0, -c.radius * 4.0f));
    fixture.frames(1);
    EXPECT_NEAR(stick().deflection.x, 0.0f, 1e-4f);
    EXPECT_NEAR(stick().deflection.y, 1.0f, 1e-4f) << "dragged far up, kept on the unit circle";

    touch(1, TouchPhase::Up, c.centre + Vec2(0, -c.radius * 4.0f));
    fixture.frames(1);
    EXPECT_FALSE(stick().held);
    // Letting go returns the stick to exactly zero within one frame, with no slide back.
    EXPECT_EQ(stick().deflection, Vec2(0.0f));
    EXPECT_EQ(calls(), (std::vector<std::string>{"Handlers.A", "Handlers.B"}));
}

TEST_F(UiInput, AFingerBesideTheStickTakesItButOneFarAwayDoesNot) {
    const JoystickCircle c = circle();
    // The finger is outside the drawn circle, about 131 pixels from a centre whose radius is 93.6.
    // The stick still takes it, and the deflection is held at 1 rather than 1.4.
    touch(1, TouchPhase::Down, c.centre + Vec2(c.radius * 1.4f, 0));
    fixture.frames(1);
    EXPECT_TRUE(stick().held) << "within reach of the stick";
    EXPECT_NEAR(stick().deflection.x, 1.0f, 1e-4f);
    touch(1, TouchPhase::Up, c.centre);
    // Two radii out is beyond reach. The first finger goes up in the same frame, so the stick is
    // free and distance is the one reason it is not taken.
    touch(2, TouchPhase::Down, c.centre + Vec2(c.radius * 2.0f, 0));
    fixture.frames(1);
    EXPECT_FALSE(stick().held);
}

TEST_F(UiInput, OneFingerHoldsTheStickWhileAnotherTapsAButton) {
    const JoystickCircle c = circle();
    touch(1, TouchPhase::Down, c.centre + Vec2(0, -c.radius * 0.5f));
    fixture.frames(1);
    touch(2, TouchPhase::Down, centreOf("Right"));
    // Falls between the other finger's down and up in the same frame, so the events of the two
    // fingers have to be told apart by id.
    touch(1, TouchPhase::Move, c.centre + Vec2(c.radius * 0.5f, 0));
    touch(2, TouchPhase::Up, centreOf("Right"));
    fixture.frames(1);
    // A comes from the stick's press and B from the right button. B is the stick's release handler
    // as well, which is why the next check makes sure the stick is still held.
    EXPECT_EQ(calls(), (std::vector<std::string>{"Handlers.A", "Handlers.B"}))
        << "press, then the tap";
    EXPECT_TRUE(stick().held);
    EXPECT_NEAR(stick().deflection.x, 0.5f, 1e-4f);

    // A second finger on a stick that is already held does not take it.
    touch(3, TouchPhase::Down, c.centre);
    fixture.frames(1);
    touch(3, TouchPhase::Up, c.centre);
    fixture.frames(1);
    // Finger 3 was at the centre, so had it taken the stick the deflection would be 0, and its up
    // would have let the stick go.
    EXPECT_TRUE(stick().held);
    EXPECT_NEAR(stick().deflection.x, 0.5f, 1e-4f);
}

TEST_F(UiInput, AStickTakenAwayWhileHeldLetsGoWithoutAReleaseAndTakesNothingMore) {
    const JoystickCircle c = circle();
    touch(1, TouchPhase::Down, c.centre + Vec2(c.radius * 0.5f, 0));
    fixture.frames(1);
    // Another finger taps the button that switches the stick off, as a pause does.
    tap(centreOf("UnderGlass"));
    // The object was switched off by the handler of another finger's tap, while finger 1 is still
    // down and has sent no event since.
    EXPECT_FALSE(stick().held);
    EXPECT_EQ(stick().deflection, Vec2(0.0f));
    EXPECT_EQ(calls(), (std::vector<std::string>{"Handlers.A"})) << "no release event";

    touch(1, TouchPhase::Up, c.centre);
    touch(2, TouchPhase::Down, c.centre);
    // A key stays down until it is set to false. This one is pressed while the stick is off and is
    // still down when the stick comes back on below.
    input().setKey("Up", true);
    fixture.frames(1);
    EXPECT_FALSE(stick().held) << "a switched-off stick takes no touches and no keys";
    EXPECT_EQ(calls(), (std::vector<std::string>{"Handlers.A"}));

    // Switched on again, the finger still down does not grab it; the keys do.
    scene->resolve("Stick")->setActive(true);
    fixture.frames(1);
    EXPECT_TRUE(stick().held);
    // Finger 2 rests on the centre, so a stick it had grabbed would read 0 here. A value above 0
    // therefore comes from the Up key, which has had one frame to push.
    EXPECT_GT(stick().deflection.y, 0.0f);
}

TEST_F(UiInput, ArrowKeysAndWasdDriveTheStick) {
    struct Case {
        std::vector<const char*> keys;
        Vec2 deflection;
    };
    // One over the square root of two: two keys at right angles together reach the rim of the unit
    // circle, not the corner (1, 1).
    const float d = 0.70711f;
    // Two keys for one direction count once, and opposite keys cancel. Left with Right leaves the
    // deflection at 0 and yet holds the stick, as the loop below expects for every case.
    const Case cases[] = {
        {{"Up"}, {0, 1}},
        {{"W"}, {0, 1}},
        {{"S"}, {0, -1}},
        {{"Left"}, {-1, 0}},
        {{"D"}, {1, 0}},
        {{"Up", "Right"}, {d, d}},
        {{"A", "S"}, {-d, -d}},
        {{"Up", "W"}, {0, 1}},
        {{"Left", "Right"}, {0, 0}},
        {{"Up", "Down", "D"}, {1, 0}},
    };
    for (const Case& c : cases) {
        calls().clear();
        for (const char* key : c.keys) input().setKey(key, true);
        // A key pushes the stick 1/15 per frame, so 15 frames bring it to its full deflection.
        fixture.frames(kFramesToTheRim);
        EXPECT_TRUE(stick().held);
        EXPECT_NEAR(stick().deflection.x, c.deflection.x, 1e-4f)
            << c.keys[0] << " +" << c.keys.size() - 1;
        EXPECT_NEAR(stick().deflection.y, c.deflection.y, 1e-4f)
            << c.keys[0] << " +" << c.keys.size() - 1;
        // The keys go up before the next case so that it starts from a released stick at rest.
        // That also gives the case its own press and release.
        for (const char* key : c.keys) input().setKey(key, false);
        fixture.frames(1);
        EXPECT_FALSE(stick().held);
        EXPECT_EQ(calls(), (std::vector<std::string>{"Handlers.A", "Handlers.B"}))
            << "one press and one release";
    }
}

TEST_F(UiInput, TheStickIsPressedByTheFirstKeyAndReleasedByTheLast) {
    input().setKey("Up", true);
    fixture.frames(1);
    input().setKey("Left", true);
    fixture.frames(1);
    // Left is still down, so this is not a release. Fifteen more frames leave just Left's push, -1
    // on x.
    input().setKey("Up", false);
    fixture.frames(kFramesToTheRim);
    EXPECT_TRUE(stick().held);
    EXPECT_NEAR(stick().deflection.x, -1.0f, 1e-4f);
    input().setKey("Space", true);  // not a stick key
    input().setKey("Left", false);
    fixture.frames(1);
    // Space is still down at this point. If it counted as a stick key, the stick would remain
    // held.
    EXPECT_FALSE(stick().held);
    EXPECT_EQ(calls(), (std::vector<std::string>{"Handlers.A", "Handlers.B"}));
}

TEST_F(UiInput, AKeySlidesTheStickOutOverAQuarterSecondAndLetsGoAtOnce) {
    // Runs the frames first and reads the stick afterwards, so each call moves time on and the
    // order of the checks matters. Rounding matters as well: 0.15 times 60 can fall just short of
    // 9 in floating point, and a plain cast would then lose a frame.
    const auto after = [&](float seconds) {
        fixture.frames(static_cast<int>(std::lround(seconds * 60.0f)));
        return stick().deflection;
    };
    input().setKey("Right", true);
    // 6 frames of 1/15 each make 0.4. The next call adds 9 frames, which brings the total to 15
    // and the deflection to 1.
    EXPECT_NEAR(after(0.1f).x, 0.4f, 1e-3f) << "two fifths of the way out in 0.1 s";
    EXPECT_NEAR(after(0.15f).x, 1.0f, 1e-3f) << "at the rim after a quarter second";
    input().setKey("Up", true);
    const Vec2 diagonal = after(0.25f);
    EXPECT_NEAR(diagonal.x, 0.70711f, 1e-3f) << "a second key: on to the diagonal";
    EXPECT_NEAR(diagonal.y, 0.70711f, 1e-3f);
    // Taking a key's part back needs one frame, where building it up took fifteen.
    input().setKey("Right", false);
    EXPECT_NEAR(after(1.0f / 60.0f).x, 0.0f, 1e-6f) << "a key let go takes its part back at once";
    input().setKey("Up", false);
    input().setKey("Left", true);
    fixture.frames(1);
    // One frame's push from rest. Had x carried on from its earlier value to the right, it would
    // not be at -1/15 yet.
    EXPECT_NEAR(stick().deflection.x, -1.0f / 15.0f, 1e-3f) << "the other way starts from 0";
    EXPECT_NEAR(stick().deflection.y, 0.0f, 1e-6f);
    // Back to rest before the pad is tried, so no key has a share in what follows.
    input().setKey("Left", false);
    fixture.frames(1);

    // A gamepad's stick is already where the thumb has it.
    input().setPadStick(Vec2(0.6f, 0.0f));
    fixture.frames(1);
    // Reached in one frame, where a key would need nine to get to 0.6.
    EXPECT_NEAR(stick().deflection.x, 0.6f, 1e-6f);
    // A pad stick at zero counts as let go, so the joystick is not held by a pad that is merely at
    // rest.
    input().setPadStick(Vec2(0.0f));
    fixture.frames(1);
    EXPECT_FALSE(stick().held);
}

TEST_F(UiInput, ANewSceneForgetsTheFingersOfTheOldOne) {
    const JoystickCircle c = circle();
    touch(1, TouchPhase::Down, c.centre);
    fixture.frames(1);
    ASSERT_TRUE(stick().held);
    // The old scene's stick was held at this moment. The pointer is set again so that stick()
    // reads the new one, and the circle computed above still fits because the layout is the same.
    scene = &fixture.loadSceneText(kScene);
    touch(1, TouchPhase::Move, c.centre + Vec2(c.radius * 0.5f, 0));
    // These two events continue a touch that began before the load. The new stick got no down from
    // finger 1, so the move must neither take it nor deflect it.
    touch(1, TouchPhase::Up, c.centre);
    fixture.frames(1);
    EXPECT_FALSE(stick().held);
    EXPECT_EQ(stick().deflection, Vec2(0.0f));
}

}  // namespace
}  // namespace rb
