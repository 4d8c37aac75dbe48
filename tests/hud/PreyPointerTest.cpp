// The prey pointer shows the way to the nearest prey still to be caught, from what the player
// sees: out of view, an arrow on the screen's edge along the prey's true bearing (the bearing
// the runner's `project` answers), anywhere round the edge and never over a control; in view,
// a marker over the prey; gone when the prey is in the crocodile's jaws, while paused and once
// the level has ended. What `inspect` says of it is where it is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "e2e/Player.h"
#include "support/HuntFixture.h"
#include "view/Camera.h"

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

struct Box {
    Vec2 min;
    Vec2 max;
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

Box rect(HuntFixture& hunt, const std::string& object) {
    const nlohmann::json r = hunt(R"({"do":"rect","object":")" + object + "\"}");
    return Box{at(r["min"]), at(r["max"])};
}

// Everything the marker draws, and the controls and readouts it must never lie over.
const char* const kMarkerParts[] = {"PreyMarkerBadge", "PreyMarkerTip", "PreyMarkerTipLeft",
                                    "PreyMarkerTipRight"};
const char* const kControls[] = {"CatchCounter",  "HealthBarFrame", "PauseButton", "SoundOffButton",
                                 "SoundOnButton", "NitroButton",    "Joystick"};

float degreesBetween(Vec2 a, Vec2 b) {
    return glm::degrees(
        std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// Leaves the pointer's prey alone in the level, standing still, and returns its name.
std::string aloneAndStill(HuntFixture& hunt) {
    const std::string prey = pointer(hunt)["target"].get<std::string>();
    for (GameObject* o : hunt.engine().scene().findAllWithTag("Enemy")) {
        if (hunt.engine().scene().referenceName(*o) != prey) o->setActive(false);
        if (auto* agent = o->componentNamed("PreyAgent")) agent->setEnabled(false);
    }
    return prey;
}

// Puts the crocodile `distance` units from the lone prey, facing it or facing away; then lets
// the follow camera settle.
void standBy(HuntFixture& hunt, float distance, bool facing) {
    const std::string prey = aloneAndStill(hunt);
    const Vec3 preyAt = hunt.object(prey)->position();
    const Vec3 from = preyAt - Vec3(0.0f, 0.0f, distance);
    hunt.crocodile().setPosition(Vec3(from.x, hunt.crocodile().position().y, from.z));
    hunt.crocodile().setEulerAngles(Vec3(0.0f, facing ? 0.0f : 180.0f, 0.0f));
    hunt.seconds(4.0);
}

// The drawn marker agrees with what `inspect` says of it: the badge where `screen` is, the
// arrowhead's point at `tip`, beyond the badge along `direction`, everything inside `drawn`,
// the distance written on the badge.
void expectDrawnAsReported(HuntFixture& hunt, Player& player) {
    const nlohmann::json p = pointer(hunt);
    const Box badge = rect(hunt, "PreyMarkerBadge");
    const Box tip = rect(hunt, "PreyMarkerTip");
    EXPECT_NEAR(badge.centre().x, at(p["screen"]).x, 0.5f);
    EXPECT_NEAR(badge.centre().y, at(p["screen"]).y, 0.5f);
    EXPECT_NEAR(tip.centre().x, at(p["tip"]).x, 0.5f);
    EXPECT_NEAR(tip.centre().y, at(p["tip"]).y, 0.5f);
    EXPECT_LT(degreesBetween(tip.centre() - badge.centre(), at(p["direction"])), 0.5f);
    const Box drawn{Vec2(p["drawn"][0].get<float>(), p["drawn"][1].get<float>()),
                    Vec2(p["drawn"][2].get<float>(), p["drawn"][3].get<float>())};
    for (const char* part : kMarkerParts) {
        const Box r = rect(hunt, part);
        EXPECT_GE(r.min.x, drawn.min.x - 0.5f) << part;
        EXPECT_GE(r.min.y, drawn.min.y - 0.5f) << part;
        EXPECT_LE(r.max.x, drawn.max.x + 0.5f) << part;
        EXPECT_LE(r.max.y, drawn.max.y + 0.5f) << part;
    }
    const float distance = p["distance"].get<float>();
    EXPECT_EQ(player.text("PreyMarkerDistance"),
              std::to_string(static_cast<int>(std::lround(distance))) + " m");
}

// Where the top of the pointer's prey is drawn: the marker points there.
Vec2 headOnScreen(HuntFixture& hunt, const nlohmann::json& fields) {
    const GameObject& prey = *hunt.object(fields["target"].get<std::string>());
    const Vec3 head = prey.position() + Vec3(0.0f, fields["headHeight"].get<float>(), 0.0f);
    const Input& input = hunt.engine().input();
    return projectToScreen(*mainCamera(hunt.engine().scene()), head,
                           Vec2(input.screenWidth(), input.screenHeight()))
        .pixel;
}

struct PointerCase {
    const char* name;
    std::function<void(HuntFixture&, Player&)> setUp;
    bool shown;
    bool inView;  // of the prey followed
};

TEST(PreyPointer, ShowsTheWayToTheNearestPreyUntilItIsInTheCrocodilesJaws) {
    const PointerCase cases[] = {
        {"at the start of level 1, the nearest human ahead", [](HuntFixture&, Player&) {}, true,
         true},
        {"the prey behind the crocodile", [](HuntFixture& h, Player&) { standBy(h, 20, false); },
         true, false},
        {"the prey ahead, far", [](HuntFixture& h, Player&) { standBy(h, 32, true); }, true, true},
        {"the prey ahead, near", [](HuntFixture& h, Player&) { standBy(h, 8, true); }, true, true},
        {"the prey ahead, within reach",
         [](HuntFixture& h, Player&) {
             h(R"({"do":"set","object":"PreyPointer","component":"PreyPointer","field":"farDistance","value":10})");
             standBy(h, 8, true);
         },
         false, true},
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
        EXPECT_EQ(p["targetInView"].get<bool>(), c.inView);
        if (!c.shown) continue;
        expectDrawnAsReported(hunt, player);

        const nlohmann::json seen = project(hunt, p["target"].get<std::string>());
        EXPECT_NEAR(seen["distance"].get<float>(), p["distance"].get<float>(), 0.5f);
        EXPECT_EQ(seen["inView"].get<bool>(), c.inView);
        const Vec2 tip = at(p["tip"]);
        if (c.inView) {
            // Over the prey's head, pointing down at it; or, where that place is taken (by the
            // hint at the level's start), beside it, pointing at it.
            const Vec2 preyAt = headOnScreen(hunt, p);
            if (!p["slid"].get<bool>()) {
                EXPECT_EQ(at(p["direction"]), Vec2(0.0f, 1.0f));
                EXPECT_LT(tip.y, preyAt.y);
                EXPECT_NEAR(tip.x, preyAt.x, 1.0f);
            }
            EXPECT_LT(degreesBetween(at(p["direction"]), preyAt - at(p["screen"])), 1.0f);
            EXPECT_LT(glm::length(preyAt - tip), glm::length(preyAt - at(p["screen"])));
        } else {
            EXPECT_LT(degreesBetween(at(p["direction"]), at(seen["direction"])), 10.0f);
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

// The screens of the issue's players: a phone upright and turned (390 x 844 CSS px at ratio 3,
// with its notch and home indicator), the same for a left hand (the stick on the right, Nitro
// on the left), and a desktop window.
struct Screen {
    const char* name;
    int w, h;
    float dpr;
    float insetLeft, insetTop, insetRight, insetBottom;  // device pixels
    bool leftHanded = false;
};
const Screen kScreens[] = {
    {"phone upright", 1170, 2532, 3.0f, 0, 141, 0, 102},
    {"phone turned", 2532, 1170, 3.0f, 141, 0, 141, 63},
    {"phone upright, left-handed", 1170, 2532, 3.0f, 0, 141, 0, 102, true},
    {"phone turned, left-handed", 2532, 1170, 3.0f, 141, 0, 141, 63, true},
    {"desktop window", 1280, 720, 1.0f, 0, 0, 0, 0},
};

void useScreen(HuntFixture& hunt, const Screen& s) {
    hunt(R"({"do":"setpref","key":"LeftHanded","value":)" + std::string(s.leftHanded ? "1" : "0") +
         "}");
    hunt(R"({"do":"screen","w":)" + std::to_string(s.w) + R"(,"h":)" + std::to_string(s.h) +
         R"(,"dpr":)" + std::to_string(s.dpr) + R"(,"insets":{"left":)" +
         std::to_string(s.insetLeft) + R"(,"top":)" + std::to_string(s.insetTop) + R"(,"right":)" +
         std::to_string(s.insetRight) + R"(,"bottom":)" + std::to_string(s.insetBottom) + "}}");
}

// The marker lies wholly inside the safe area and over no control or readout.
void expectClearOfEverything(HuntFixture& hunt, const Screen& s) {
    for (const char* part : kMarkerParts) {
        const Box drawn = rect(hunt, part);
        EXPECT_GE(drawn.min.x, s.insetLeft - 0.5f) << part;
        EXPECT_GE(drawn.min.y, s.insetTop - 0.5f) << part;
        EXPECT_LE(drawn.max.x, s.w - s.insetRight + 0.5f) << part;
        EXPECT_LE(drawn.max.y, s.h - s.insetBottom + 0.5f) << part;
        for (const char* control : kControls) {
            EXPECT_FALSE(drawn.overlaps(rect(hunt, control))) << part << " over " << control;
        }
    }
}

TEST(PreyPointer, TheEdgeArrowPointsAlongTheTrueBearingAndNeverLiesOverAControl) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        HuntFixture hunt(1);
        useScreen(hunt, s);
        hunt.frames(2);
        const std::string prey = aloneAndStill(hunt);
        hunt.seconds(4.0);  // the camera settles and the hint is gone
        EXPECT_EQ(rect(hunt, "NitroButton").centre().x < rect(hunt, "Joystick").centre().x,
                  s.leftHanded)
            << "the stick and Nitro on the sides of the hand";
        GameObject& camera = *hunt.object("MainCamera");
        const Vec3 eye = camera.position();
        const Vec3 right = camera.rotation() * Vec3(1, 0, 0);
        const Vec3 up = camera.rotation() * Vec3(0, 1, 0);
        const Vec3 ahead = camera.rotation() * Vec3(0, 0, 1);
        int slid = 0;
        // Sixteen bearings round the screen, for a prey beyond the view's edge and for one
        // behind the camera.
        for (const float depth : {10.0f, -6.0f}) {
            for (int k = 0; k < 16; ++k) {
                const float bearing = glm::radians(22.5f * k);
                const Vec3 place = eye + ahead * depth +
                                   (right * std::sin(bearing) + up * std::cos(bearing)) * 40.0f;
                hunt.object(prey)->setPosition(place);
                hunt.frames(1);
                SCOPED_TRACE(std::to_string(22.5f * k) + " degrees, " +
                             (depth > 0 ? "in front" : "behind"));
                const nlohmann::json p = pointer(hunt);
                ASSERT_TRUE(p["shown"].get<bool>());
                EXPECT_FALSE(p["targetInView"].get<bool>());
                const nlohmann::json seen = project(hunt, prey);
                ASSERT_FALSE(seen["inView"].get<bool>());
                const Vec2 drawnWay =
                    rect(hunt, "PreyMarkerTip").centre() - rect(hunt, "PreyMarkerBadge").centre();
                EXPECT_LT(degreesBetween(drawnWay, at(seen["direction"])), 10.0f);
                expectClearOfEverything(hunt, s);
                slid += p["slid"].get<bool>() ? 1 : 0;
            }
        }
        EXPECT_GT(slid, 0) << "some bearings meet a control on the edge, and slide past it";
    }
}

TEST(PreyPointer, OverAPreyDrawnBehindAControlItStandsBesideItPointingAtIt) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(s.name);
        HuntFixture hunt(1);
        Player player(hunt, {s.name, s.w, s.h});
        useScreen(hunt, s);
        hunt.frames(2);
        const std::string prey = aloneAndStill(hunt);
        hunt.seconds(4.0);
        GameObject& camera = *hunt.object("MainCamera");
        const Vec3 eye = camera.position();
        const Vec3 right = camera.rotation() * Vec3(1, 0, 0);
        const Vec3 up = camera.rotation() * Vec3(0, 1, 0);
        const Vec3 ahead = camera.rotation() * Vec3(0, 0, 1);
        // At a fixed depth the screen is a linear map of the sideways and upward offsets: two
        // points measure it, and the third lands the prey behind the Nitro button.
        const auto drawnAt = [&](float x, float y) {
            hunt.object(prey)->setPosition(eye + ahead * 12.0f + right * x + up * y);
            return at(project(hunt, prey)["screen"]);
        };
        const Vec2 origin = drawnAt(0.0f, 0.0f);
        const Vec2 perUnit = drawnAt(1.0f, 1.0f) - origin;
        const Vec2 nitro = rect(hunt, "NitroButton").centre();
        drawnAt((nitro.x - origin.x) / perUnit.x, (nitro.y - origin.y) / perUnit.y);
        hunt.frames(1);
        const nlohmann::json seen = project(hunt, prey);
        ASSERT_TRUE(seen["inView"].get<bool>());
        const nlohmann::json p = pointer(hunt);
        ASSERT_TRUE(p["shown"].get<bool>());
        EXPECT_TRUE(p["slid"].get<bool>());
        expectDrawnAsReported(hunt, player);
        expectClearOfEverything(hunt, s);
        const Vec2 head = headOnScreen(hunt, p);
        EXPECT_LT(degreesBetween(at(p["direction"]), head - at(p["screen"])), 1.0f)
            << "it points at the prey";
        EXPECT_LT(glm::length(head - at(p["tip"])), glm::length(head - at(p["screen"])))
            << "the prey lies beyond the arrowhead, not under the badge";
    }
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
