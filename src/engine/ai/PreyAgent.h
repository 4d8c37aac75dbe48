// An AI agent that moves a prey object, with a working memory of named values that the game
// reads ("isrun": the prey is running away).
//
// The behaviour: the prey wanders inside its area (a rectangle of the world, or a circle round
// the place where it starts), walking to a random point, standing a while, then picking the
// next. When the crocodile (its `threat`, or the active object tagged "Player") comes within
// `fleeRadius`, it runs straight away from it at `runSpeed` and keeps running until the
// crocodile is `safeRadius` away; then it walks back to its area. It keeps to its medium: land
// prey never step into the water and swimmers never climb out. A prey pinned against the edge
// of the world or the water turns along it, and one cornered with nowhere to go stands still.
// It faces where it goes, plays "Walk", "Run" or "StandIdle" on its Animation if it has one,
// and moves through its CharacterController when it has one (so it slides along obstacles and
// follows the ground), else by its transform. Everything runs in game time and draws from the
// engine's shared random source, so a pause freezes it and a seeded run repeats itself.
#pragma once

#include <map>
#include <string>

#include "base/Math.h"
#include "physics/Terrain.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

enum class PreyMedium { Land = 0, Water = 1, Any = 2 };
enum class PreyState { Standing = 0, Walking = 1, Fleeing = 2 };

class PreyAgent : public Component {
public:
    // Where it wanders: [minX, minZ, maxX, maxZ] in the world; an empty rectangle means a circle
    // of `wanderRadius` round its starting place.
    Vec4 area{0.0f};
    float wanderRadius = 6.0f;
    PreyMedium medium = PreyMedium::Land;
    float walkSpeed = 1.2f;  // units per second
    float runSpeed = 4.0f;
    float fleeRadius = 10.0f;  // 0: never runs
    float safeRadius = 16.0f;
    float pauseMinSeconds = 1.0f;
    float pauseMaxSeconds = 3.0f;
    float turnSpeedDegPerSec = 540.0f;
    ObjectRef threat;  // unset: the active object tagged "Player"

    // What it is doing now, for tools and tests.
    PreyState state = PreyState::Standing;
    Vec3 destination{0.0f};

    // Working memory: named booleans that the behaviour writes and the game reads.
    bool memoryBool(const std::string& name) const {
        const auto it = memory_.find(name);
        return it != memory_.end() && it->second;
    }
    void setMemoryBool(const std::string& name, bool value) { memory_[name] = value; }

    void start() override;
    void update() override;

    // Whether a point of the ground suits this prey: in its medium and inside the world.
    bool canStandAt(const Vec3& point) const;

    static void describe(Describe<PreyAgent>& d);

private:
    bool hasArea() const { return area.z > area.x && area.w > area.y; }
    Vec3 threatPosition(bool& found) const;
    void standFor(float seconds);
    void pickDestination();
    void walk(float dt);
    void flee(const Vec3& from, float dt);
    // Moves along a flat direction for one frame; false when it made almost no way.
    bool step(const Vec3& direction, float speed, float dt);
    void face(const Vec3& direction, float dt);
    void playClip(const char* clip);
    void setRunning(bool running);

    std::map<std::string, bool> memory_;
    Vec3 home_{0.0f};
    float standSeconds_ = 0.0f;
    float stuckSeconds_ = 0.0f;
    float fleeSide_ = 1.0f;  // 1: turns right first when its way is blocked, -1: left
};

}  // namespace rb
