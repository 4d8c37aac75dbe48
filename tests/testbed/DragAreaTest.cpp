// The on-screen drag area: which finger it follows and the axes it supplies, and the camera
// it turns.
#include <gtest/gtest.h>

#include "support/EngineFixture.h"
#include "testbed/camera.h"
#include "ui/DragArea.h"

namespace rb {
namespace {

class DragAreaTest : public ::testing::Test {
protected:
    DragAreaTest() {
        fixture.loadSceneText(R"({"objects": [
            {"name": "Target"},
            {"name": "Drag", "components": [{"type": "DragArea"}]},
            {"name": "Cam", "components": [{"type": "camera", "LookAt": "Target"}]}]})");
        // An axis unit is a twentieth of the screen height, 800 / 20 = 40 pixels, and applies to
        // both directions. The frame after it lets the components run once before any touch
        // arrives.
        input().setScreenSize(1000, 800);  // 40 pixels to the axis unit
        fixture.frames(1);
    }
    Input& input() { return fixture.engine().input(); }
    const DragArea& area() { return *fixture.engine().find("Drag")->getComponent<DragArea>(); }
    // Touches are queued and take effect in the next frame, so several calls before one
    // fixture.frames(1) belong to the same frame.
    void touch(int id, TouchPhase phase, float x, float y) {
        input().pushTouch({id, phase, Vec2(x, y)});
    }

    test::EngineFixture fixture;
};

TEST_F(DragAreaTest, AFingerDraggingInTheAreaSuppliesItsMovementAsAxes) {
    touch(0, TouchPhase::Down, 700, 400);
    fixture.frames(1);
    EXPECT_TRUE(area().dragging());
    EXPECT_EQ(area().axes(), Vec2(0.0f));

    // 80 pixels right and 40 up the screen in one frame, in two moves.
    touch(0, TouchPhase::Move, 740, 380);
    // Both moves add up: 780 - 700 = 80 pixels give 2 units. Screen Y grows downwards, so going
    // from 400 to 360 gives +1.
    touch(0, TouchPhase::Move, 780, 360);
    fixture.frames(1);
    EXPECT_EQ(area().axes(), Vec2(2.0f, 1.0f));
    EXPECT_FLOAT_EQ(input().onScreenAxis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(input().onScreenAxis("Mouse Y"), 1.0f);

    fixture.frames(1);
    EXPECT_FLOAT_EQ(input().onScreenAxis("Mouse X"), 0.0f) << "a finger at rest supplies 0";

    // The finger lifts 20 pixels left of its last position, which is -20 / 40 = -0.5.
    touch(0, TouchPhase::Up, 760, 360);
    fixture.frames(1);
    EXPECT_FLOAT_EQ(input().onScreenAxis("Mouse X"), -0.5f) << "the lift's last movement counts";
    EXPECT_FALSE(area().dragging());
}

TEST_F(DragAreaTest, FollowsOnlyTheFirstFingerThatWentDownInsideIt) {
    touch(1, TouchPhase::Down, 100, 700);  // the joystick's corner, outside the area
    touch(2, TouchPhase::Down, 800, 200);
    touch(3, TouchPhase::Down, 900, 200);
    fixture.frames(1);
    touch(1, TouchPhase::Move, 300, 700);
    // Finger 3 moves 80 pixels, worth 2 units, and its event comes before that of finger 2. Only
    // the 20 pixels of finger 2 may count, giving 0.5.
    touch(3, TouchPhase::Move, 980, 200);
    touch(2, TouchPhase::Move, 820, 200);
    fixture.frames(1);
    EXPECT_EQ(area().axes(), Vec2(0.5f, 0.0f));
    touch(2, TouchPhase::Up, 820, 200);
    // Finger 3 moves in the very frame in which the followed finger lifts, so a takeover would
    // show as a non-zero axis.
    touch(3, TouchPhase::Move, 900, 200);
    fixture.frames(1);
    EXPECT_EQ(area().axes(), Vec2(0.0f)) << "a finger already down does not take over";
    EXPECT_FALSE(area().dragging());
}

TEST_F(DragAreaTest, AxisNamesThatNoControlSuppliesReadZero) {
    EXPECT_FLOAT_EQ(input().onScreenAxis("Mouse Z"), 0.0f);
    input().setOnScreenAxis("Mouse X", 3.0f);
    fixture.frames(1);
    EXPECT_FLOAT_EQ(input().onScreenAxis("Mouse X"), 0.0f) << "values last one frame";
}

TEST_F(DragAreaTest, DraggingRightAndUpTurnsTheCameraRightAndTiltsItUp) {
    const auto& view = *fixture.engine().find("Cam")->getComponent<camera>();
    touch(0, TouchPhase::Down, 600, 400);
    fixture.frames(1);
    touch(0, TouchPhase::Move, 640, 360);  // one unit right, one unit up
    fixture.frames(1);
    // One unit right gives 2.5, and one unit up takes 2.4 off the starting 9, leaving 6.6.
    EXPECT_FLOAT_EQ(view.x, 2.5f);
    EXPECT_FLOAT_EQ(view.y, 9.0f - 2.4f);
}

}  // namespace
}  // namespace rb
