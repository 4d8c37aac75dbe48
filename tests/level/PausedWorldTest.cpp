// A paused game stands still: everything that moves with game time stops while the time scale
// is 0, and moves again once play resumes. One table over every kind of thing that moves, so a
// new mover joins the rule with one row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/MeshRenderer.h"
#include "hub/Engine.h"
#include "prey/randomelychangeposition.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

using Reading = std::vector<float>;

Reading positionOf(const GameObject& o) { return {o.position().x, o.position().y, o.position().z}; }

struct MoverCase {
    const char* what;
    const char* objects;  // the scene's objects, as JSON
    const char* watched;  // the object whose movement is read
    std::function<Reading(GameObject&)> read;
    // Asked of the mover on every paused frame, as the game would ask it (may be empty).
    std::function<void(GameObject&)> askDuringPause;
};

const MoverCase kMovers[] = {
    {"water scrolls its texture",
     R"([{"name": "Water", "components": [
         {"type": "MeshRenderer", "mesh": "quad", "material": "CrocodileSkin"},
         {"type": "WaterScroller"}]}])",
     "Water",
     [](GameObject& o) {
         const Vec2 offset = o.getComponent<MeshRenderer>()->drawnMaterial()->mainTextureOffset;
         return Reading{offset.x, offset.y};
     },
     {}},
    {"the swing camera turns",
     R"([{"name": "Swing", "components": [{"type": "RotateCamera"}]}])",
     "Swing",
     [](GameObject& o) { return Reading{o.eulerAngles().y}; },
     {}},
    {"a rigid body falls",
     R"([{"name": "Body", "position": [0, 10, 0], "components": [{"type": "RigidBody"}]}])",
     "Body",
     positionOf,
     {}},
    {"a frightened prey runs",
     R"([{"name": "Ground", "components": [{"type": "Terrain", "halfSize": 30}]},
         {"name": "CrocodilePlayer", "tag": "Player", "position": [0, 0, -5]},
         {"name": "Prey", "components": [{"type": "Animation"},
             {"type": "PreyAgent", "area": [-10, -10, 10, 10], "walkSpeed": 1.5, "runSpeed": 4,
              "fleeRadius": 8, "safeRadius": 12}]}])",
     "Prey",
     positionOf,
     {}},
    {"the repositioner rests before it moves again",
     R"([{"name": "Marker", "position": [1, 1, 1],
         "components": [{"type": "randomelychangeposition"}]}])",
     "Marker", positionOf,
     [](GameObject& o) { o.getComponent<randomelychangeposition>()->reset(); }},
};

TEST(PausedWorld, EverythingThatMovesWithGameTimeStandsStillWhilePausedAndMovesOnAfter) {
    for (const MoverCase& c : kMovers) {
        SCOPED_TRACE(c.what);
        test::EngineFixture fixture;
        fixture.engine().random().seed(7u);
        fixture.loadSceneText(std::string(R"({"objects": )") + c.objects + "}");
        GameObject& watched = *fixture.engine().scene().resolve(c.watched);
        fixture.frames(1);
        if (c.askDuringPause) c.askDuringPause(watched);
        fixture.frames(30);

        const Reading before = c.read(watched);
        fixture.engine().setTimeScale(0.0f);
        for (int frame = 0; frame < 600; ++frame) {
            if (c.askDuringPause) c.askDuringPause(watched);
            fixture.frames(1);
        }
        EXPECT_EQ(c.read(watched), before) << "moved during ten seconds of pause";

        // The reading is live: play moves it on (the repositioner once its 4 s rest is over).
        fixture.engine().setTimeScale(1.0f);
        fixture.frames(4 * 60 + 1);
        if (c.askDuringPause) c.askDuringPause(watched);
        fixture.frames(1);
        EXPECT_NE(c.read(watched), before) << "did not move once play resumed";
    }
}

}  // namespace
}  // namespace rb
