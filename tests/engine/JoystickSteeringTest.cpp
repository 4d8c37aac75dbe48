// How the stick's push becomes steering: nothing inside the dead zone, a small push a small turn
// and a full push the full rate, a turn that builds up over its ramp and stops the moment the
// thumb eases off; and point steering, which heads the way the stick points in the camera's
// view as it was when the push began, and comes to rest facing there.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "scene/Scene.h"
#include "support/EngineOnlyFixture.h"
#include "ui/Joystick.h"

namespace rb {
namespace {

using test::EngineOnlyFixture;

// A mover facing +Z at the origin, a camera behind it looking the same way, and a stick with
// the level's feel that drives the mover.
constexpr const char* kScene = R"({"objects": [
    {"name": "Mover"},
    {"name": "View", "position": [0, 3, -8]},
    {"name": "Stick", "components": [{"type": "Joystick", "target": "Mover", "camera": "View",
        "horizontalSpeed": 120, "verticalSpeed": 5,
        "deadZone": 0.12, "turnCurve": 0.6, "turnRampSeconds": 0.15}]}]})";

constexpr float kDt = 1.0f / 60.0f;

class JoystickSteering : public ::testing::Test {
protected:
    JoystickSteering() {
        scene = &fixture.loadSceneText(kScene);
        fixture.frames(1);
    }

    Joystick& stick() { return *scene->resolve("Stick")->getComponent<Joystick>(); }
    GameObject& mover() { return *scene->resolve("Mover"); }
    // Degrees clockwise from +Z seen from above, as the stick turns things.
    float heading() {
        const Vec3 f = mover().forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    void hold(Vec2 deflection, float seconds) {
        stick().moveTo(deflection);
        fixture.frames(static_cast<int>(std::lround(seconds / kDt)));
    }

    EngineOnlyFixture fixture;
    Scene* scene = nullptr;
};

TEST_F(JoystickSteering, ASmallPushTurnsGentlyAndAFullPushAtTheFullRate) {
    struct Case {
        const char* name;
        float sideways;
        float minDegPerSec;
        float maxDegPerSec;
    };
    const Case cases[] = {
        {"a thumb resting off centre, inside the dead zone", 0.1f, 0.0f, 0.0f},
        {"a small push (17 of 70 CSS px)", 0.25f, 4.0f, 15.0f},
        {"half way", 0.5f, 20.0f, 45.0f},
        {"to the rim: the full rate", 1.0f, 119.0f, 120.0f},
        {"to the rim the other way", -1.0f, -120.0f, -119.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mover().setEulerAngles(Vec3(0.0f));
        hold(Vec2(c.sideways, 0.0f), 0.5f);  // past the ramp
        const float before = heading();
        hold(Vec2(c.sideways, 0.0f), 1.0f);
        const float rate = std::remainder(heading() - before, 360.0f);
        const float low = std::min(c.minDegPerSec, c.maxDegPerSec) - 0.5f;
        const float high = std::max(c.minDegPerSec, c.maxDegPerSec) + 0.5f;
        EXPECT_GE(rate, low);
        EXPECT_LE(rate, high);
        hold(Vec2(0.0f), 0.1f);
    }

    // Driving keeps its speeds: a full push forward covers 5 units a second, and a thumb
    // resting in the dead zone goes nowhere.
    mover().setPosition(Vec3(0.0f));
    mover().setEulerAngles(Vec3(0.0f));
    hold(Vec2(0.0f, 1.0f), 1.0f);
    EXPECT_NEAR(mover().position().z, 5.0f, 0.01f);
    hold(Vec2(0.05f, 0.08f), 1.0f);
    EXPECT_NEAR(mover().position().z, 5.0f, 1e-4f);
}

TEST_F(JoystickSteering, ATurnBuildsUpOverItsRampAndStopsWithTheThumb) {
    // A full push sideways from rest: in the ramp's 0.15 s it turns half what the full rate
    // would, then on at the full rate.
    hold(Vec2(1.0f, 0.0f), 0.15f);
    EXPECT_NEAR(heading(), 120.0f * 0.15f / 2.0f, 1.5f);
    EXPECT_NEAR(stick().steer.x, 1.0f, 1e-4f);

    // Eased off to a small push, the turn drops at once; let go, it stops in the same frame.
    hold(Vec2(0.25f, 0.0f), kDt);
    EXPECT_LT(stick().steer.x, 0.1f);
    const float eased = heading();
    hold(Vec2(0.0f), kDt);
    EXPECT_EQ(stick().steer, Vec2(0.0f));
    EXPECT_NEAR(heading(), eased, 1e-4f);

    // Swung straight over to the other side, it starts from nothing that way.
    hold(Vec2(1.0f, 0.0f), 0.5f);
    hold(Vec2(-1.0f, 0.0f), kDt);
    EXPECT_NEAR(stick().steer.x, -kDt / 0.15f, 1e-4f);
}

TEST_F(JoystickSteering, PointSteeringHeadsTheWayTheStickPointsInTheView) {
    stick().steering = Steering::Point;
    struct Case {
        const char* name;
        Vec2 push;
        float headingDeg;
    };
    const Case cases[] = {
        {"right", {1.0f, 0.0f}, 90.0f},
        {"up and left", {-0.7f, 0.7f}, -45.0f},
        {"down: turns right round", {0.0f, -1.0f}, 180.0f},
        {"a small push right still heads right", {0.3f, 0.0f}, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mover().setPosition(Vec3(0.0f));
        mover().setEulerAngles(Vec3(0.0f));
        hold(Vec2(0.0f), kDt);
        hold(c.push, 2.5f);
        EXPECT_NEAR(std::remainder(heading() - c.headingDeg, 360.0f), 0.0f, 0.5f)
            << "comes to rest facing the way pushed";
        EXPECT_NEAR(stick().steer.x, 0.0f, 1e-3f) << "and stops turning there";
        EXPECT_NEAR(stick().steer.y, glm::length(outsideDeadZone(c.push, 0.12f)), 1e-3f)
            << "then drives by how far the stick is pushed";
    }

    // It turns no faster than the stick's rate: a half turn takes a second and a half.
    mover().setEulerAngles(Vec3(0.0f));
    hold(Vec2(0.0f), kDt);
    hold(Vec2(0.0f, -1.0f), 1.0f);
    EXPECT_LT(std::abs(heading()), 120.0f + 0.5f);
    EXPECT_GT(std::abs(heading()), 100.0f);

    // The way is read in the view as it was when the push began: the camera swinging round
    // behind the mover does not move it. A new push reads the view afresh.
    mover().setEulerAngles(Vec3(0.0f));
    hold(Vec2(0.0f), kDt);
    hold(Vec2(1.0f, 0.0f), 0.2f);
    scene->resolve("View")->setEulerAngles(Vec3(0.0f, 60.0f, 0.0f));
    hold(Vec2(1.0f, 0.0f), 2.0f);
    EXPECT_NEAR(heading(), 90.0f, 0.5f);
    hold(Vec2(0.0f), kDt);
    hold(Vec2(1.0f, 0.0f), 2.0f);
    EXPECT_NEAR(heading(), 150.0f, 0.5f);
}

TEST_F(JoystickSteering, AStickWithItsAxesTakenAwayNeitherTurnsNorDrives) {
    for (const Steering way : {Steering::Turn, Steering::Point}) {
        stick().steering = way;
        stick().horizontal.enabled = false;
        stick().vertical.enabled = false;
        mover().setEulerAngles(Vec3(0.0f));
        mover().setPosition(Vec3(0.0f));
        hold(Vec2(0.8f, 0.6f), 1.0f);
        EXPECT_NEAR(heading(), 0.0f, 1e-4f);
        EXPECT_NEAR(glm::length(mover().position()), 0.0f, 1e-4f);
        EXPECT_EQ(stick().steer, Vec2(0.0f));
    }
}

}  // namespace
}  // namespace rb
