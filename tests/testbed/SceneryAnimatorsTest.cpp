// The small scenery animators of the test scenes: texture tiling from scale, the turning cube,
// the easing establishing swing and the pointer free look.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Log.h"
#include "support/EngineFixture.h"
#include "testbed/MouseLook.h"
#include "testbed/RotateCamera.h"

namespace rb {
namespace {

class SceneryTest : public ::testing::Test {
protected:
    Material& shared(const char* name) { return *fixture.engine().assets().material(name); }

    test::EngineFixture fixture;
};

TEST_F(SceneryTest, TilingFollowsTheObjectsScaleOnTheSharedMaterial) {
    fixture.loadObjects(R"({"name": "Ground", "scale": [3, 2, 1], "components": [
        {"type": "MeshRenderer", "mesh": "quad", "material": "CrocodileSkin"},
        {"type": "FixedTiling"}]})");
    fixture.frames(1);
    EXPECT_EQ(shared("CrocodileSkin").mainTextureScale, Vec2(12.0f, 8.0f));
    shared("CrocodileSkin").mainTextureScale = Vec2(1.0f);  // the asset outlives the test
}

TEST_F(SceneryTest, CubeTurnsAboutItsOwnXAxisWhileUpIsHeld) {
    fixture.loadObjects(
        R"({"name": "Cube", "rotation": [0, 90, 0]}, {"name": "Turner", "components": [
        {"type": "RotateCube", "cube": "Cube"}]})");
    fixture.frames(60);
    EXPECT_NEAR(fixture.object("Cube").eulerAngles().x, 0.0f, 1e-3f)
        << "nothing held, nothing turns";
    fixture.engine().input().setKey("Up", true);
    fixture.frames(60);
    // 8 degrees per second about its own X axis, which points along world -Z after the yaw.
    const Vec3 euler = fixture.object("Cube").eulerAngles();
    EXPECT_NEAR(euler.x, 8.0f, 1e-2f);
    EXPECT_NEAR(euler.y, 90.0f, 1e-2f);
    fixture.engine().setTimeScale(0.0f);
    fixture.frames(60);
    EXPECT_NEAR(fixture.object("Cube").eulerAngles().x, 8.0f, 1e-2f) << "paused";
    fixture.engine().setTimeScale(1.0f);
}

TEST_F(SceneryTest, CubeWithNothingToTurnDoesNothing) {
    fixture.loadObjects(R"({"name": "Turner", "components": [{"type": "RotateCube"}]})");
    fixture.engine().input().setKey("Up", true);
    fixture.frames(5);
    EXPECT_TRUE(engineLog().takeWarnings().empty());
}

TEST_F(SceneryTest, SwingEasesTowardsYaw190WithoutOvershooting) {
    // The scene's own values are replaced when the swing starts.
    fixture.loadObjects(R"({"name": "Swing", "rotation": [0, 45, 0], "components": [
        {"type": "RotateCamera", "rotationAmount": 10, "rotationSpeed": 5}]})");
    fixture.frames(1);
    const auto& swing = *fixture.object("Swing").getComponent<RotateCamera>();
    EXPECT_FLOAT_EQ(swing.rotationAmount, 190.0f);
    EXPECT_FLOAT_EQ(swing.rotationSpeed, 0.4f);
    fixture.frames(299);  // 5 seconds at 60 frames per second
    EXPECT_NEAR(fixture.object("Swing").eulerAngles().y, 164.0f, 0.5f);
    float previous = fixture.object("Swing").eulerAngles().y;
    for (int i = 0; i < 3000; ++i) {
        fixture.frames(1);
        const float yaw = fixture.object("Swing").eulerAngles().y;
        ASSERT_GE(yaw, previous - 1e-3f);
        ASSERT_LE(yaw, 190.0f + 1e-3f);
        previous = yaw;
    }
    EXPECT_NEAR(previous, 190.0f, 0.01f);
}

// Pointer movement of `units` twentieths of the screen height (up positive) in the next frame.
void movePointer(Engine& engine, Vec2 units) {
    const float unit = static_cast<float>(engine.input().screenHeight()) / 20.0f;
    engine.input().addPointerMotion(Vec2(units.x, -units.y) * unit);
}

TEST_F(SceneryTest, FreeLookTiltStaysWithinSixtyDegrees) {
    fixture.loadObjects(R"({"name": "Eye", "components": [{"type": "MouseLook"}]})");
    const auto& look = *fixture.object("Eye").getComponent<MouseLook>();
    struct Step {
        Vec2 pointer;
        float rotationY;
    };
    // 15 degrees per unit; the accumulated tilt is held at the limits.
    const Step steps[] = {
        {{0, 1}, 15}, {{0, 10}, 60}, {{0, 1}, 60}, {{0, -2}, 30}, {{0, -50}, -60}};
    for (const Step& s : steps) {
        movePointer(fixture.engine(), s.pointer);
        fixture.frames(1);
        EXPECT_NEAR(look.rotationY, s.rotationY, 1e-3f);
        const float pitch = std::remainder(fixture.object("Eye").localEulerAngles().x, 360.0f);
        EXPECT_NEAR(pitch, -s.rotationY, 1e-2f) << "moving the pointer up looks up";
    }
}

TEST_F(SceneryTest, FreeLookTurnsByModeWithoutLimit) {
    struct Case {
        const char* axes;
        float yaw;   // after 30 frames of one unit right and one up
        float tilt;  // rotationY
    };
    const Case cases[] = {
        {"MouseXAndY", 450.0f, 60.0f}, {"MouseX", 450.0f, 0.0f}, {"MouseY", 0.0f, 60.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axes);
        fixture.loadObjects(
            std::string(R"({"name": "Eye", "components": [{"type": "MouseLook", "axes": ")") +
            c.axes + R"("}]})");
        fixture.engine().setTimeScale(0.0f);  // the look ignores frame time
        for (int i = 0; i < 30; ++i) {
            movePointer(fixture.engine(), Vec2(1.0f, 1.0f));
            fixture.frames(1);
        }
        fixture.engine().setTimeScale(1.0f);
        const auto& look = *fixture.object("Eye").getComponent<MouseLook>();
        EXPECT_NEAR(look.rotationY, c.tilt, 1e-3f);
        EXPECT_NEAR(std::remainder(fixture.object("Eye").localEulerAngles().y - c.yaw, 360.0f),
                    0.0f, 0.05f);
    }
}

}  // namespace
}  // namespace rb
