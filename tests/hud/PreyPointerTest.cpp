// The prey pointer shows the way to the nearest prey still to be caught, from what the player
// sees: where it is drawn is where the runner says it is, at the screen's edge for prey out of
// view and over prey far in view, and it goes when the prey is near and in view, while paused
// and once the level has ended. The runner's `project` answers where things are on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "e2e/Player.h"
#include "support/HuntFixture.h"

namespace rb {
namespace {

using test::HuntFixture;
using test::Player;

constexpr int kW = 844;
constexpr int kH = 390;

nlohmann::json pointer(HuntFixture& hunt) {
    const nlohmann::json seen = hunt(R"({"do":"inspect","object":"PreyPointer"})");
    for (const auto& component : seen["components"]) {
        if (component["type"] == "PreyPointer") return component["fields"];
    }
    ADD_FAILURE() << "no PreyPointer";
    return {};
}

Vec2 at(const nlohmann::json& pair) { return {pair[0].get<float>(), pair[1].get<float>()}; }

nlohmann::json project(HuntFixture& hunt, const std::string& object) {
    return hunt(R"({"do":"project","object":")" + object + "\"}");
}

// Leaves the pointer's prey alone in the level, standing still, and puts the crocodile
// `distance` units from it, facing it or facing away; then lets the follow camera settle.
void standBy(HuntFixture& hunt, float distance, bool facing) {
    const std::string prey = pointer(hunt)["target"].get<std::string>();
    for (GameObject* o : hunt.engine().scene().findAllWithTag("Enemy")) {
        if (hunt.engine().scene().referenceName(*o) != prey) o->setActive(false);
        if (auto* agent = o->componentNamed("PreyAgent")) agent->setEnabled(false);
    }
    const Vec3 preyAt = hunt.object(prey)->position();
    const Vec3 from = preyAt - Vec3(0.0f, 0.0f, distance);
    hunt.crocodile().setPosition(Vec3(from.x, hunt.crocodile().position().y, from.z));
    hunt.crocodile().setEulerAngles(Vec3(0.0f, facing ? 0.0f : 180.0f, 0.0f));
    hunt.seconds(4.0);
}

struct PointerCase {
    const char* name;
    std::function<void(HuntFixture&, Player&)> setUp;
    bool shown;
    bool inView;  // of the prey followed
};

TEST(PreyPointer, ShowsTheWayToTheNearestPreyUntilItIsNearAndInView) {
    const PointerCase cases[] = {
        {"at the start of level 1, the nearest human far ahead", [](HuntFixture&, Player&) {}, true,
         true},
        {"the prey behind the crocodile", [](HuntFixture& h, Player&) { standBy(h, 20, false); },
         true, false},
        {"the prey ahead, far", [](HuntFixture& h, Player&) { standBy(h, 32, true); }, true, true},
        {"the prey ahead, near", [](HuntFixture& h, Player&) { standBy(h, 12, true); }, false,
         true},
        {"paused",
         [](HuntFixture& h, Player& p) {
             standBy(h, 20, false);
             p.tap("PauseButton", "Pause");
         },
         false, false},
        {"the level failed",
         [](HuntFixture& h, Player&) {
             standBy(h, 20, false);
             h(R"({"do":"setflag","name":"palyerhealth","value":-1})");
             h.frames(2);
         },
         false, false},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        HuntFixture hunt(1);
        Player player(hunt, {"PhoneLandscape", kW, kH});
        hunt.frames(2);
        c.setUp(hunt, player);
        const nlohmann::json p = pointer(hunt);
        EXPECT_EQ(p["shown"].get<bool>(), c.shown);
        EXPECT_EQ(hunt.active("PreyMarker"), c.shown) << "the marker is drawn exactly when shown";
        if (!c.shown) continue;
        EXPECT_EQ(p["targetInView"].get<bool>(), c.inView);

        // What is drawn is what the fields say: the badge where `screen` is, the tip beyond it
        // along `direction`, the distance written on it.
        const Vec2 screen = at(p["screen"]);
        const Vec2 direction = at(p["direction"]);
        const nlohmann::json badge = hunt(R"({"do":"rect","object":"PreyMarkerBadge"})");
        const nlohmann::json tip = hunt(R"({"do":"rect","object":"PreyMarkerTip"})");
        EXPECT_NEAR(at(badge["centre"]).x, screen.x, 0.5f);
        EXPECT_NEAR(at(badge["centre"]).y, screen.y, 0.5f);
        const Vec2 toTip = at(tip["centre"]) - screen;
        EXPECT_GT(glm::dot(glm::normalize(toTip), direction), 0.99f);
        EXPECT_GE(at(badge["min"]).x, 0.0f);
        EXPECT_GE(at(badge["min"]).y, 0.0f);
        EXPECT_LE(at(badge["max"]).x, kW);
        EXPECT_LE(at(badge["max"]).y, kH);
        const float distance = p["distance"].get<float>();
        EXPECT_EQ(player.text("PreyMarkerDistance"),
                  std::to_string(static_cast<int>(std::lround(distance))) + " m");

        const nlohmann::json seen = project(hunt, p["target"].get<std::string>());
        EXPECT_NEAR(seen["distance"].get<float>(), distance, 0.5f);
        EXPECT_EQ(seen["inView"].get<bool>(), c.inView);
        if (c.inView) {
            EXPECT_EQ(direction, Vec2(0.0f, 1.0f)) << "over a prey in view, pointing down at it";
            EXPECT_LT(screen.y, seen["screen"][1].get<float>());
        } else {
            // Behind: at the bottom of the band the marker keeps to (clear of the stick and
            // the nitro button), pointing down.
            EXPECT_GT(direction.y, 0.5f);
            const float scale = kH / 720.0f;
            const nlohmann::json fields = pointer(hunt);
            EXPECT_NEAR(screen.y, kH - fields["clearLowerLeft"][1].get<float>() * scale, 1.0f);
            const nlohmann::json stick = hunt(R"({"do":"rect","object":"NitroButton"})");
            EXPECT_LT(at(badge["max"]).y, at(stick["min"]).y);
        }
    }
}

TEST(PreyPointer, FollowsTheNextPreyOnceTheNearestIsCaught) {
    HuntFixture hunt(1);
    Player player(hunt, {"PhoneLandscape", kW, kH});
    hunt.frames(2);
    const std::string first = pointer(hunt)["target"].get<std::string>();
    hunt.pounceOn(first);
    hunt.frames(1);
    const std::string next = pointer(hunt)["target"].get<std::string>();
    EXPECT_NE(next, first);
    EXPECT_FALSE(next.empty());
}

TEST(Project, AnswersWhereAThingIsOnTheScreenAndHowFarFromTheCrocodile) {
    HuntFixture hunt(1);
    Player player(hunt, {"PhoneLandscape", kW, kH});
    hunt.frames(2);

    const nlohmann::json croc = project(hunt, "Crocodile");
    EXPECT_TRUE(croc["inView"].get<bool>());
    EXPECT_NEAR(croc["distance"].get<float>(), 0.0f, 1e-4f);
    EXPECT_NEAR(croc["screen"][0].get<float>(), kW / 2.0f, kW * 0.05f) << "centred behind it";

    // A point straight behind the camera: not in view, answered at the bottom edge.
    const Vec3 camera = hunt.object("MainCamera")->position();
    const Vec3 ahead = hunt.object("MainCamera")->forward();
    hunt(R"({"do":"move","object":"Human1","position":[)" + std::to_string(camera.x - ahead.x * 5) +
         "," + std::to_string(camera.y) + "," + std::to_string(camera.z - ahead.z * 5) + "]}");
    const nlohmann::json behind = project(hunt, "Human1");
    EXPECT_FALSE(behind["inView"].get<bool>());
    EXPECT_FALSE(behind["inFront"].get<bool>());
    EXPECT_NEAR(behind["screen"][1].get<float>(), kH, 1.0f);

    // A hidden passenger is not in view, wherever it is.
    HuntFixture river(7);
    Player riverPlayer(river, {"PhoneLandscape", kW, kH});
    const nlohmann::json passengers = river(R"({"do":"find","component":"BoatmanAI"})");
    ASSERT_FALSE(passengers.empty());
    EXPECT_FALSE(project(river, passengers[0].get<std::string>())["inView"].get<bool>());

    const nlohmann::json missing = hunt.answer(R"({"do":"project","object":"Nobody"})");
    EXPECT_FALSE(missing["ok"].get<bool>());
    EXPECT_FALSE(hunt.answer(R"({"do":"project"})")["ok"].get<bool>());
}

}  // namespace
}  // namespace rb
