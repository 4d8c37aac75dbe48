/*
 * Moves a prey object through three states, one step per update. Each update first measures the
 * flat distance to the threat, which decides whether the prey starts or stops fleeing; only then
 * does it stand or walk. Walking and fleeing both go through step(), which asks canStandAt() about
 * the ground ahead before moving. start() must run first, because the wander circle and the
 * fallback destination hang on the home position it records.
 */
#include "ai/PreyAgent.h"

#include <algorithm>
#include <cmath>

#include "anim/Animation.h"
#include "base/SameMath.h"
#include "physics/CharacterController.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {
namespace {

constexpr float kArrivedDistance = 0.3f;
constexpr float kLookAheadDistance = 0.8f;  // how far ahead the ground must suit the prey
constexpr float kWorldMargin = 1.0f;        // prey keep this far inside the world's edge
constexpr float kSwimDepth = 0.4f;          // swimmers keep to water at least this deep
constexpr float kStuckSeconds = 1.0f;       // making no way this long: try somewhere else
constexpr int kDestinationTries = 24;
// Directions a running prey tries, turning further from straight away until one is open.
constexpr float kFleeTurnsDeg[] = {0.0f,  30.0f,  -30.0f, 60.0f,  -60.0f,
                                   90.0f, -90.0f, 120.0f, -120.0f};

Vec3 flat(const Vec3& v) { return {v.x, 0.0f, v.z}; }

// Turns a flat direction about the vertical axis: (0, 0, 1) turned by 90 gives x = 1 and z = 0, so
// +Z becomes +X.
Vec3 turnedFlat(const Vec3& direction, float angleDeg) {
    const float a = glm::radians(angleDeg);
    const float c = same::cos(a);
    const float s = same::sin(a);
    // Positive angles turn right seen from above (+Z towards +X).
    return {direction.x * c + direction.z * s, 0.0f, direction.z * c - direction.x * s};
}

}  // namespace

void PreyAgent::start() {
    home_ = gameObject().position();
    destination = home_;
    setRunning(false);
    // Each prey starts with a pause of its own, so a flock does not set off in step.
    standFor(world().random().range(0.0f, pauseMaxSeconds));
}

// Without a terrain every point is allowed. Otherwise the margin comes off each side, so a
// halfSize of 50 accepts x and z from -49 to 49, and then the medium decides.
bool PreyAgent::canStandAt(const Vec3& point) const {
    const Terrain* terrain = sceneTerrain(scene());
    if (terrain == nullptr) return true;
    const float limit = terrain->halfSize - kWorldMargin;
    if (std::abs(point.x) > limit || std::abs(point.z) > limit) return false;
    switch (medium) {
        case PreyMedium::Land:
            return !terrain->inWater(point.x, point.z);
        case PreyMedium::Water:
            return terrain->heightAt(point.x, point.z) <= terrain->waterLevel - kSwimDepth;
        case PreyMedium::Any:
            return true;
    }
    return true;
}

Vec3 PreyAgent::threatPosition(bool& found) const {
    const GameObject* chaser = threat.get();
    // The tag lookup is only for a threat that was never set. One that is set but no longer
    // resolves counts as no threat at all.
    if (chaser == nullptr && threat.raw() == nullptr) chaser = scene().findWithTag("Player");
    found = chaser != nullptr && chaser->activeInHierarchy();
    return found ? chaser->position() : Vec3(0.0f);
}

void PreyAgent::update() {
    const float dt = world().deltaTime();
    // This return also keeps walk() from dividing by a zero dt.
    if (dt <= 0.0f) return;  // paused: the prey freezes where it is

    bool seen = false;
    const Vec3 chaser = threatPosition(seen);
    const Vec3 self = gameObject().position();
    const float distance = seen ? glm::length(flat(self - chaser)) : 0.0f;

    if (seen && fleeRadius > 0.0f && state != PreyState::Fleeing && distance < fleeRadius) {
        state = PreyState::Fleeing;
        setRunning(true);
    }
    if (state == PreyState::Fleeing) {
        // Fleeing starts below fleeRadius but ends only beyond the larger radius, so with 10 and
        // 16 a prey 12 units away keeps its current state. Taking the larger one keeps a small
        // safeRadius from making it start and stop on alternate frames. pickDestination() always
        // leaves the Fleeing state, so the code below carries on in the same frame.
        if (!seen || distance > std::max(safeRadius, fleeRadius)) {
            setRunning(false);
            pickDestination();
        } else {
            flee(chaser, dt);
            return;
        }
    }

    if (state == PreyState::Standing) {
        standSeconds_ -= dt;
        if (standSeconds_ <= 0.0f) pickDestination();
        return;
    }
    walk(dt);
}

void PreyAgent::standFor(float seconds) {
    state = PreyState::Standing;
    standSeconds_ = seconds;
    stuckSeconds_ = 0.0f;
    playClip("StandIdle");
}

// Tries random points until one suits the prey. If all of them fail it stands for another pause,
// and update() calls here again when that runs out.
void PreyAgent::pickDestination() {
    Random& random = world().random();
    for (int i = 0; i < kDestinationTries; ++i) {
        Vec3 point = home_;
        if (hasArea()) {
            point.x = random.range(area.x, area.z);
            point.z = random.range(area.y, area.w);
        } else {
            const float angle = random.range(0.0f, 6.2831853f);
            // The square root spreads points evenly over the circle: a draw of 0.25 gives half the
            // radius, and that inner circle holds a quarter of the area.
            const float radius = wanderRadius * std::sqrt(random.value());
            point.x += radius * same::cos(angle);
            point.z += radius * same::sin(angle);
        }
        if (canStandAt(point)) {
            destination = point;
            state = PreyState::Walking;
            stuckSeconds_ = 0.0f;
            playClip("Walk");
            return;
        }
    }
    standFor(random.range(pauseMinSeconds, pauseMaxSeconds));
}

void PreyAgent::walk(float dt) {
    const Vec3 toGo = flat(destination - gameObject().position());
    const float left = glm::length(toGo);
    if (left < kArrivedDistance) {
        standFor(world().random().range(pauseMinSeconds, pauseMaxSeconds));
        return;
    }
    // The arrival check above guarantees that left is not zero here.
    const Vec3 direction = toGo / left;
    face(direction, dt);
    // Capping the speed at left / dt stops the prey from overshooting: with 0.3 left and a dt of
    // 0.5 it walks at 0.6, not 1.2.
    if (!step(direction, std::min(walkSpeed, left / dt), dt)) {
        stuckSeconds_ += dt;
        if (stuckSeconds_ >= kStuckSeconds) pickDestination();
    } else {
        stuckSeconds_ = 0.0f;
    }
}

void PreyAgent::flee(const Vec3& from, float dt) {
    const Vec3 self = gameObject().position();
    Vec3 away = flat(self - from);
    // When the chaser stands on the same spot there is no direction away from it, and normalizing
    // a zero vector would give NaN, so the prey's own heading is used, then a fixed one.
    if (glm::length(away) < 1e-4f) away = flat(gameObject().forward());
    if (glm::length(away) < 1e-4f) away = kForward;
    away = glm::normalize(away);
    for (const float turn : kFleeTurnsDeg) {
        // The side that last worked is tried first, so a prey running along a shore does not flip
        // between left and right. With fleeSide_ at -1, a turn of 30 tries -30 and then 30.
        for (const float side : {fleeSide_, -fleeSide_}) {
            const Vec3 direction = turnedFlat(away, turn * side);
            if (!canStandAt(self + direction * kLookAheadDistance)) continue;
            if (turn > 0.0f) fleeSide_ = side;
            face(direction, dt);
            playClip("Run");
            step(direction, runSpeed, dt);
            return;
        }
    }
    // Cornered: nowhere open to run, so it stands and trembles, still frightened.
    playClip("StandIdle");
}

bool PreyAgent::step(const Vec3& direction, float speed, float dt) {
    GameObject& self = gameObject();
    const Vec3 before = self.position();
    const Vec3 wanted = direction * (speed * dt);
    // Looks ahead by the larger of the fixed distance and this frame's move, so a long frame
    // cannot carry the prey past the checked point.
    if (!canStandAt(before + direction * std::max(kLookAheadDistance, glm::length(wanted)))) {
        return false;
    }
    if (CharacterController* controller = self.getComponent<CharacterController>()) {
        controller->move(wanted);
    } else {
        self.setPosition(before + wanted);
    }
    const float made = glm::length(flat(self.position() - before));
    // Measures the distance really covered, since a controller may be held up by an obstacle. Less
    // than a quarter of the wanted way counts as blocked, which feeds the stuck timer in walk().
    return made >= 0.25f * glm::length(wanted);
}

void PreyAgent::face(const Vec3& direction, float dt) {
    GameObject& self = gameObject();
    const Vec3 facing = flat(self.forward());
    const float current =
        glm::length(facing) > 1e-4f ? glm::degrees(same::atan2(facing.x, facing.z)) : 0.0f;
    const float wanted = glm::degrees(same::atan2(direction.x, direction.z));
    // Takes the short way round: from 170 to -170 the difference is -340, which becomes a turn of
    // 20. The clamp then limits it to this frame's share, 9 degrees at 540 per second and 60
    // frames a second.
    float turn = std::remainder(wanted - current, 360.0f);
    const float most = turnSpeedDegPerSec * dt;
    turn = std::clamp(turn, -most, most);
    self.setRotation(quatFromEuler(Vec3(0.0f, current + turn, 0.0f)));
}

void PreyAgent::playClip(const char* clip) {
    if (Animation* animation = gameObject().getComponent<Animation>()) animation->play(clip);
}

void PreyAgent::setRunning(bool running) { setMemoryBool("isrun", running); }

void PreyAgent::describe(Describe<PreyAgent>& d) {
    d.field("area", &PreyAgent::area)
        .field("wanderRadius", &PreyAgent::wanderRadius)
        .enumField("medium", &PreyAgent::medium, {"Land", "Water", "Any"})
        .field("walkSpeed", &PreyAgent::walkSpeed)
        .field("runSpeed", &PreyAgent::runSpeed)
        .field("fleeRadius", &PreyAgent::fleeRadius)
        .field("safeRadius", &PreyAgent::safeRadius)
        .field("pauseMinSeconds", &PreyAgent::pauseMinSeconds)
        .field("pauseMaxSeconds", &PreyAgent::pauseMaxSeconds)
        .field("turnSpeedDegPerSec", &PreyAgent::turnSpeedDegPerSec)
        .field("threat", &PreyAgent::threat)
        .enumField("state", &PreyAgent::state, {"Standing", "Walking", "Fleeing"})
        .field("destination", &PreyAgent::destination);
}

}  // namespace rb
