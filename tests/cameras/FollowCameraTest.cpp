// The level's follow camera keeps the crocodile in sight: played in level 1 through the
// scenario runner, with the level's own scenery moved into the camera's way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/Math.h"
#include "support/RunnerFixture.h"

namespace rb {
namespace {

using Json = nlohmann::json;

Vec3 vec3(const Json& j) { return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()}; }

std::string array(const Vec3& v) {
    return "[" + std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z) + "]";
}

// The point the camera keeps in sight, above the crocodile's origin (the camera's lookHeight).
constexpr float kLookHeight = 0.8f;
// Where level 1's crocodile starts, with open land all round.
const Vec3 kStart(0.0f, 0.0f, -24.0f);

class FollowCamera : public ::testing::Test {
protected:
    void SetUp() override {
        run(R"({"do":"load","scene":1})");
        // The crocodile's health would run out in long settles; keep it fed.
        run(R"({"do":"setflag","name":"palyerhealth","value":10})");
    }
    Vec3 position(const std::string& object) {
        return vec3(run(R"({"do":"position","object":")" + object + "\"}"));
    }
    void place(const std::string& object, const Vec3& at, float yaw = 0.0f) {
        run(R"({"do":"move","object":")" + object + R"(","position":)" + array(at) +
            R"(,"rotation":[0,)" + std::to_string(yaw) + ",0]}");
    }
    void setCamera(const std::string& field, float value) {
        run(R"({"do":"set","object":"MainCamera","component":"SmoothFollow","field":")" + field +
            R"(","value":)" + std::to_string(value) + "}");
    }
    void key(const std::string& name, bool held) {
        run(R"({"do":"key","key":")" + name + R"(","held":)" + (held ? "true" : "false") + "}");
    }
    Json raycast(const Vec3& from, const Vec3& to) {
        return run(R"({"do":"raycast","from":)" + array(from) + R"(,"to":)" + array(to) + "}");
    }
    Vec3 pivot() { return position("Crocodile") + Vec3(0.0f, kLookHeight, 0.0f); }
    float cameraYaw() {
        const Vec3 back = position("Crocodile") - position("MainCamera");
        return glm::degrees(std::atan2(back.x, back.z));
    }
    float heading() {
        return run(R"({"do":"inspect","object":"Crocodile"})")["eulerAngles"][1].get<float>();
    }
    Vec3 cameraForward() {
        const Json e = run(R"({"do":"inspect","object":"MainCamera"})")["eulerAngles"];
        return quatFromEuler(vec3(e)) * kForward;
    }

    test::RunnerFixture run;
};

float angleBetween(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

TEST_F(FollowCamera, KeepsAClearLineToTheCrocodileWhateverStandsBehindIt) {
    struct Case {
        const char* name;
        const char* object;  // the scenery moved into the way
        Vec3 at;
        float cameraHeight;  // the camera's height setting for the case (the level's is 4)
        Vec3 crocodile;
    };
    const Vec3 water(0.0f, -1.2f, -3.0f);  // on the riverbed, three units off the south bank
    const Case cases[] = {
        {"a tree's crown above the line", "Tree1", {1.0f, 0.0f, -28.0f}, 4.0f, kStart},
        {"a tree's trunk", "Tree1", {0.0f, 0.0f, -29.0f}, 4.0f, kStart},
        // The fronds reach over the camera's own place: left there it would stand in them.
        {"a palm's fronds round the camera", "Palm1", {-1.2f, 0.0f, -31.5f}, 4.0f, kStart},
        {"a rock, camera low", "Rock1", {0.0f, 0.0f, -27.0f}, 1.5f, kStart},
        {"a bush, camera low", "Bush1", {0.0f, 0.0f, -27.0f}, 1.5f, kStart},
        // Low behind the river bank the land itself comes between them.
        {"the bank of the river", nullptr, {}, 1.0f, water},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        setCamera("height", c.cameraHeight);
        place("Crocodile", c.crocodile);
        if (c.object != nullptr) place(c.object, c.at);
        run.seconds(2.0);

        // Where the camera would stand if nothing were in the way, and what is in the way.
        const Vec3 croc = position("Crocodile");
        const Vec3 rest = croc + Vec3(0.0f, c.cameraHeight, -8.0f);
        const Json blocked = raycast(pivot(), rest);
        ASSERT_FALSE(blocked.is_null()) << "the case puts nothing in the way";
        EXPECT_EQ(blocked["object"], c.object != nullptr ? c.object : "Ground");

        // The camera sees the crocodile: nothing between them, and so it stands in nothing.
        const Vec3 camera = position("MainCamera");
        EXPECT_TRUE(raycast(pivot(), camera).is_null())
            << "camera at " << array(camera) << " sees " << raycast(pivot(), camera).dump();
        // Nor under the ground: the crocodile's level stands on flat land at height 0 there.
        EXPECT_GE(camera.y, 0.3f);
    }
}

TEST_F(FollowCamera, StaysOutWhenTheCrocodileStandsInABushAndWalksThroughIt) {
    place("Crocodile", kStart);
    place("Bush1", kStart);
    run.seconds(2.0);
    // From inside the bush the crocodile is still seen: the camera keeps its full distance.
    EXPECT_NEAR(glm::length(position("MainCamera") - pivot()), std::hypot(8.0f, 3.2f), 0.05f);

    // A bush stops nothing: walking on, the crocodile comes out at its far side.
    place("Bush1", kStart + Vec3(0.0f, 0.0f, 3.0f));
    key("Up", true);
    run.seconds(1.2);
    key("Up", false);
    run.frames(2);
    EXPECT_GT(position("Crocodile").z, kStart.z + 5.0f);
}

TEST_F(FollowCamera, ReturnsToItsDistanceOnceTheWayIsClear) {
    place("Crocodile", kStart);
    place("Tree1", {0.0f, 0.0f, -29.0f});
    run.seconds(1.0);
    EXPECT_LT(glm::length(position("MainCamera") - pivot()), 5.0f);
    place("Tree1", {30.0f, 0.0f, -40.0f});
    run.seconds(2.0);
    EXPECT_NEAR(glm::length(position("MainCamera") - pivot()), std::hypot(8.0f, 3.2f), 0.05f);
}

TEST_F(FollowCamera, SettlesBehindTheCrocodileWithinHalfASecondOfATurn) {
    struct Case {
        const char* name;
        bool walking;
        double seconds;  // how long the stick is held to the left
    };
    const Case cases[] = {
        {"a quarter turn while walking", true, 1.3},
        {"a half turn on the spot", false, 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        place("Crocodile", kStart);
        run.seconds(2.0);
        if (c.walking) key("Up", true);
        key("Left", true);
        run.seconds(c.seconds);
        key("Up", false);
        key("Left", false);
        run.frames(1);
        const float turned = heading();
        EXPECT_GT(angleBetween(turned, 0.0f), 60.0f) << "the crocodile did not turn";
        run.seconds(0.5);
        EXPECT_LT(angleBetween(cameraYaw(), turned), 1.0f);
        // And it has stopped swinging: another half second moves it by almost nothing.
        const Vec3 settled = position("MainCamera");
        run.seconds(0.5);
        EXPECT_LT(glm::length(position("MainCamera") - settled), 0.1f);
    }
}

TEST_F(FollowCamera, LooksAheadAlongTheWayTheCrocodileTravels) {
    // Where the view's centre line comes down to the height of the point the camera follows,
    // measured along the crocodile's heading from the crocodile.
    const auto lead = [&] {
        const Vec3 camera = position("MainCamera");
        const Vec3 forward = cameraForward();
        const float t = (pivot().y - camera.y) / forward.y;
        const Vec3 seen = camera + forward * t;
        const Vec3 ahead = quatFromEuler(Vec3(0.0f, heading(), 0.0f)) * kForward;
        return glm::dot(seen - pivot(), ahead);
    };
    place("Crocodile", kStart);
    run.seconds(2.0);
    EXPECT_NEAR(lead(), 0.0f, 0.05f) << "standing still, it looks at the crocodile";
    key("Up", true);
    run.seconds(1.5);
    EXPECT_GT(lead(), 1.5f);
    EXPECT_LT(lead(), 2.05f);
    key("Up", false);
}

TEST(RaycastCommand, AnswersTheFirstColliderOnTheLineOrNull) {
    test::RunnerFixture run;
    run(R"({"do":"load","scene":1})");
    run(R"({"do":"move","object":"Tree1","position":[0,0,-30]})");
    run(R"({"do":"move","object":"Bush1","position":[0,0,-34]})");
    run(R"({"do":"move","object":"Human1","position":[4,0,-30]})");
    run.frames(2);
    struct Case {
        const char* name;
        const char* command;
        const char* object;  // null: nothing is hit
        float pointZ;
    };
    const Case cases[] = {
        {"the trunk before the bush", R"({"do":"raycast","from":[0,1,-26],"to":[0,1,-36]})",
         "Tree1", -29.5f},
        {"the view-only bush", R"({"do":"raycast","from":[0,0.5,-38],"to":[0,0.5,-31]})", "Bush1",
         -34.95f},
        {"the ground", R"({"do":"raycast","from":[10,5,-20],"to":[10,-5,-20]})", "Ground", -20.0f},
        {"a prey's trigger is passed through",
         R"({"do":"raycast","from":[4,1,-26],"to":[4,1,-34]})", nullptr, 0.0f},
        {"open air", R"({"do":"raycast","from":[20,5,-20],"to":[25,5,-25]})", nullptr, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json hit = run(c.command);
        if (c.object == nullptr) {
            EXPECT_TRUE(hit.is_null()) << hit.dump();
            continue;
        }
        ASSERT_FALSE(hit.is_null());
        EXPECT_EQ(hit["object"], c.object);
        EXPECT_NEAR(hit["point"][2].get<float>(), c.pointZ, 0.01f);
    }
    for (const char* bad :
         {R"({"do":"raycast","from":[0,1,0]})", R"({"do":"raycast","from":[0,1],"to":[0,1,2]})"}) {
        EXPECT_FALSE(run.answer(bad)["ok"].get<bool>()) << bad;
    }
}

}  // namespace
}  // namespace rb
