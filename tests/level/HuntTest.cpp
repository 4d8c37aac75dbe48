// Every level can be won in a few minutes by a player who simply goes for the nearest prey:
// a plain hunter steers the crocodile with the on-screen stick, rams boats, and presses nitro
// only to run down zebras, the one prey faster than the crocodile.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ai/PreyAgent.h"
#include "crocodile/Crocodile.h"
#include "level/GamePlay.h"
#include "prey/BoatControl.h"
#include "prey/zebra.h"
#include "support/HuntFixture.h"
#include "ui/Joystick.h"

namespace rb {
namespace {

using test::HuntFixture;

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kCrocodileSpeed = 5.0f;
constexpr float kNitroSpeed = 15.0f;

Vec3 flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// The nearest prey still about, or the nearest intact boat when that is nearer.
GameObject* nearestQuarry(Scene& scene, const Vec3& from) {
    GameObject* best = nullptr;
    float bestDistance = 1e9f;
    auto consider = [&](GameObject* candidate) {
        const float d = glm::length(flat(candidate->position() - from));
        if (d < bestDistance) best = candidate, bestDistance = d;
    };
    for (GameObject* prey : scene.findAllWithTag("Enemy")) consider(prey);
    for (BoatControl* boat : scene.componentsOfType<BoatControl>()) {
        if (boat->gameObject().activeInHierarchy()) consider(&boat->gameObject());
    }
    return best;
}

// Plays the level until it is won or `limitSeconds` of game time have passed; returns the
// game time the win took, or a negative number.
double huntUntilWon(HuntFixture& hunt, double limitSeconds) {
    Engine& engine = hunt.engine();
    Scene& scene = engine.scene();
    GamePlay& controller = *scene.resolve("InterfaceCamera")->getComponent<GamePlay>();
    Joystick& stick = *scene.resolve("Joystick")->getComponent<Joystick>();
    GameObject& crocodile = hunt.crocodile();
    const double started = engine.time();
    stick.press();
    const int frameLimit = static_cast<int>(limitSeconds / kFrameSeconds);
    for (int frame = 0; frame < frameLimit; ++frame) {
        if (controller.LevelComplete) return engine.time() - started;
        if (controller.LevelFailed) return -1.0;
        GameObject* quarry = nearestQuarry(scene, crocodile.position());
        if (quarry == nullptr) return -1.0;
        const Vec3 toQuarry = flat(quarry->position() - crocodile.position());
        const Vec3 facing = flat(crocodile.forward());
        const float bearingDeg = glm::degrees(
            std::atan2(facing.x * toQuarry.z - facing.z * toQuarry.x, glm::dot(facing, toQuarry)));
        // Negative: the quarry is to the right (a positive turn of the stick).
        stick.moveTo(Vec2(std::clamp(-bearingDeg / 20.0f, -1.0f, 1.0f),
                          std::abs(bearingDeg) < 50.0f ? 1.0f : 0.3f));
        if (quarry->getComponent<zebra>() != nullptr && !GamePlay::IsNitrosOn &&
            glm::length(toQuarry) < 30.0f) {
            controller.NitrosButton();
        }
        if (frame % 30 == 0) stick.press();  // a thumb on the stick: clip and speed follow nitro
        engine.runFrame(kFrameSeconds);
    }
    return -1.0;
}

TEST(Hunt, EveryLevelIsWonWithinFourMinutesByGoingForTheNearestPrey) {
    for (int scene = 1; scene <= 12; ++scene) {
        HuntFixture hunt(scene);
        const double took = huntUntilWon(hunt, 240.0);
        EXPECT_GT(took, 0.0) << "level " << scene << " was not won; "
                             << hunt.gamePlay("TotalEnmyes") << " still to catch";
        if (took <= 0.0) continue;
        RecordProperty("level" + std::to_string(scene) + "Seconds", static_cast<int>(took));
        hunt.seconds(3.1, kFrameSeconds);
        EXPECT_EQ(hunt.alpha("LaveledSuccess"), scene == 12 ? 0.0 : 1.0) << "level " << scene;
        EXPECT_FALSE(hunt.gamePlay("LevelFailed").get<bool>()) << "level " << scene;
    }
}

// Every level can be won on foot; the zebra sprinters are the only prey that want nitro, and
// nothing outruns it.
TEST(Hunt, EveryLevelCanBeWonOnFootWhileSprintingZebrasWantNitro) {
    int sprinters = 0;
    for (int scene = 1; scene <= 12; ++scene) {
        HuntFixture hunt(scene);
        int prey = 0;
        int catchableOnFoot = 0;
        for (const PreyAgent* agent : hunt.engine().scene().componentsOfType<PreyAgent>()) {
            const GameObject& self = agent->gameObject();
            const bool sprinter = agent->runSpeed > kCrocodileSpeed;
            EXPECT_LT(agent->runSpeed, kNitroSpeed) << self.name() << " in " << scene;
            if (sprinter) {
                EXPECT_NE(self.getComponent<zebra>(), nullptr)
                    << "only zebras sprint: " << self.name();
                ++sprinters;
            } else {
                ++catchableOnFoot;
            }
            EXPECT_LT(agent->walkSpeed, agent->runSpeed) << self.name();
            ++prey;
        }
        const int target = hunt.gamePlay("TotalEnmyes").get<int>();
        EXPECT_GT(prey, target) << "more prey than the target in " << scene;
        EXPECT_GE(catchableOnFoot, target) << "scene " << scene << " can be won without nitro";
    }
    EXPECT_GT(sprinters, 0) << "the fastest prey want nitro";
}

}  // namespace
}  // namespace rb
