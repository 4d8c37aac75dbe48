// Collision and physics of a scene, run in the engine's fixed steps of game time (none while
// the game is paused, so nothing touches then).
//
// The rules. Every enabled collider of an active object takes part. Two colliders touch when
// the gap between their shapes is at most `contactOffset`. A touching pair in which at least
// one is a trigger is a trigger contact (two triggers included: a water volume sees a prey
// wade in); a pair of two solids is a collision. When a contact begins, every started and
// enabled component of both objects hears of it (onTriggerEnter or onCollisionEnter), each
// given the other collider, under the failure rule; so does the object of a rigid body whose
// child carries the collider. When a trigger contact ends they hear onTriggerExit. A collision
// begins once and is not repeated while the pair keeps touching. A contact ends when its pair stops
// touching, or when one side is deactivated or disabled (the side still active hears the exit);
// when one side is destroyed the contact ends without a word, so a prey eaten inside a water volume
// does not pull the crocodile out of it. Two colliders on one object, or moving with one rigid
// body, never touch each other. Ends are delivered before begins, each in a stable order. Pairs are
// found with a uniform grid (BroadPhaseGrid), so a step costs about linearly in the number of
// colliders; a pair of colliders that have both stood still since the last step keeps its state
// without a test.
//
// Budgets keep a crowd from stalling a frame (the grid's own are in BroadPhaseGrid.h; the most a
// shipped level needs is in brackets). Pushing bodies out of what they overlap looks at no more
// than kMaxResolveLooksPerStep boxes in a step, shared evenly among the bodies with at least
// kMinResolveLooksPerBody each (a body of a level: 56 a step); a line test or a character's move
// looks at no more than kMaxLooksPerQuery boxes (68), and a character moves against at most
// kMaxObstaclesPerMove solids (2). A body or a character in a crowd beyond them is kept apart
// from the first ones it finds and may pass through the rest.
//
// The ground is the scene's Terrain: its height under a point, and a square world outside of
// which character controllers are not let. A scene without one has neither ground nor bounds.
// Rigid bodies fall with `gravity`, stop on solid colliders and on the ground and slide to a
// rest by `friction`; their landing on the ground is a collision with the ground collider
// that the terrain's object carries. Character controllers are moved by their owners' calls,
// outside the step, against the solid colliders as the last step found them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"
#include "physics/BroadPhaseGrid.h"
#include "physics/CollisionGeometry.h"

namespace rb {

class CharacterController;
class Collider;
class GameObject;
class RigidBody;
class Scene;
class Terrain;

struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;  // the ground collider for a hit on the terrain
    GameObject* object = nullptr;
    const std::string& tag() const;
};

inline constexpr std::uint64_t kMaxResolveLooksPerStep = 16384;
inline constexpr std::uint64_t kMinResolveLooksPerBody = 16;
inline constexpr std::uint64_t kMaxLooksPerQuery = 4096;
inline constexpr std::size_t kMaxObstaclesPerMove = 256;

class Physics {
public:
    // Settings: downward pull on rigid bodies and in CharacterController::simpleMove (units
    // per second squared), how close two shapes count as touching, and the sliding friction.
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    float contactOffset = 0.02f;
    float friction = 0.6f;

    // One fixed step of `seconds`: moves bodies, finds contacts, delivers their events.
    void step(Scene& scene, float seconds);

    // Whether two colliders touch where they stand now (the test the step applies to pairs).
    bool touching(const Collider& a, const Collider& b) const;

    // The line test: the first solid or view-only collider, or the ground, met on the way from
    // `from` to `to`. Triggers and colliders on the "IgnoreRaycast" layer are not hit, nor is a
    // shape the line starts inside, nor any collider on `ignore` or its children.
    bool raycast(Scene& scene, const Vec3& from, const Vec3& to, RaycastHit& hit,
                 const GameObject* ignore = nullptr);

    // Moves a character controller's object by `displacement` against the solids, the ground
    // and the world's bounds; returns CharacterController::Flags of what it touched.
    unsigned moveCharacter(CharacterController& controller, const Vec3& displacement);

    // The scene's ground, as the last step found it (or null).
    Terrain* terrain(Scene& scene);

    // Open contacts after the last step, for tools and tests.
    std::size_t contactCount() const { return contacts_.size(); }
    bool inContact(const Collider& a, const Collider& b) const;

private:
    struct Entry {
        Collider* collider = nullptr;
        GameObject* object = nullptr;
        WorldShape shape;
        Aabb box;
        int body = -1;  // index into bodies_, or -1
        bool trigger = false;
        bool still = false;
    };
    struct Contact {
        std::uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
    };

    void useScene(Scene& scene);
    void ensureWorld(Scene& scene);
    template <class Visit>
    void forEachNear(const Aabb& box, LookBudget& budget, Visit&& visit);
    Terrain* usableTerrain() const;
    Collider* groundCollider() const;
    void collect(Scene& scene);
    void markBodies();
    void integrateBodies(float seconds);
    bool resolveBodies();
    void pushBody(int body, const Vec3& by, const Vec3& normal);
    void findGroundContacts();
    void buildEntries();
    void buildGrid();
    void findPairs();
    void testPair(std::uint32_t i, std::uint32_t j);
    void addContact(Collider& a, Collider& b, bool trigger);
    void mergeContacts();
    void deliver(Scene& scene);
    enum class ContactEvent { TriggerEnter, TriggerExit, CollisionEnter };
    void tellSide(Scene& scene, Collider& self, Collider& other, ContactEvent event);
    static void tellObject(Scene& scene, GameObject& object, Collider& other, ContactEvent event);
    std::uint32_t idOf(Collider& collider);

    Scene* scene_ = nullptr;  // compared only, never followed once the scene has changed
    std::uint64_t stepCount_ = 0;
    std::uint32_t nextId_ = 1;

    // Gathered at the start of a step.
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    Terrain* terrain_ = nullptr;
    std::vector<Entry> entries_;
    // "ViewOnly" colliders: no entries, since they touch nothing; line tests look at them all.
    std::vector<Collider*> viewOnly_;
    // Entries of each body: bodyEntries_[bodyEntryStart_[k] .. bodyEntryStart_[k + 1]).
    std::vector<std::uint32_t> bodyEntryStart_;
    std::vector<std::uint32_t> bodyEntries_;
    std::vector<GameObject*> walk_;

    std::vector<WorldShape> nearShapes_;

    // Which entries may touch: built each step over the entries' boxes.
    BroadPhaseGrid grid_;

    // Contacts open after the last step, sorted by key, and this step's.
    std::vector<Contact> contacts_;
    std::vector<Contact> found_;
    std::vector<Contact> merged_;
    std::vector<Contact> ended_;
    std::vector<Contact> begun_;
};

}  // namespace rb
