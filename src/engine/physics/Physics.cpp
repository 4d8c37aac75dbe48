/*
 * Runs the physics step and answers line tests and character moves between steps. A step gathers
 * colliders and bodies, moves the bodies, copies the shapes into entries_, pushes bodies out of
 * what they overlap, then compares the contacts it finds with those of the step before and tells
 * components what began or ended. Entries, grid and body index ranges refer to each other by
 * index, so they are rebuilt together and in order. Queries use the grid of the last step to find
 * candidates, but read the colliders' present poses for the exact test.
 */
#include "physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "base/SameMath.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/Terrain.h"
#include "scene/Component.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"

namespace rb {
namespace {

// Queries between steps look this much further than asked, for colliders that moved a little
// since the grid was built.
constexpr float kQueryMargin = 0.5f;
// Rounds of pushing a body or a character out of what it overlaps, per step or move.
constexpr int kResolveRounds = 4;
// The line test samples the terrain this often along the line, then narrows the crossing.
constexpr float kGroundSampleStep = 0.25f;
const std::string kViewOnlyLayer = "ViewOnly";

// An object counts as within itself, and null is within nothing.
bool isWithin(const GameObject* object, const GameObject& root) {
    for (; object != nullptr; object = object->parent()) {
        if (object == &root) return true;
    }
    return false;
}

// Where a line from `from` along `dir` first goes below the terrain's surface.
bool rayGround(const Terrain& terrain, const Vec3& from, const Vec3& dir, float maxDistance,
               float& distance, Vec3& normal) {
    const auto above = [&](float t) {
        const Vec3 p = from + dir * t;
        return p.y - terrain.heightAt(p.x, p.z);
    };
    // The ground lies between the riverbed and the land at height 0.
    if (from.y > 0.0f && from.y + dir.y * maxDistance > 0.0f) return false;
    // The search below looks for a change from above to below, which a start under the surface
    // does not have.
    if (above(0.0f) <= 0.0f) return false;  // starts under the ground
    float t0 = 0.0f;
    while (t0 < maxDistance) {
        const float t1 = std::min(t0 + kGroundSampleStep, maxDistance);
        if (above(t1) <= 0.0f) {
            float lo = t0;
            float hi = t1;
            // The crossing lies between lo, still above, and hi, at or below the ground. Halving
            // 0.25 units 24 times leaves about 0.000000015, finer than the floats here usually
            // resolve.
            for (int i = 0; i < 24; ++i) {
                const float mid = 0.5f * (lo + hi);
                (above(mid) > 0.0f ? lo : hi) = mid;
            }
            distance = hi;
            const Vec3 p = from + dir * hi;
            constexpr float e = 0.05f;
            // The slope is measured between points 0.05 to each side of the hit. A surface rising
            // by sx per unit x and sz per unit z has the upward normal (-sx, 1, -sz) before
            // scaling to unit length.
            const float slopeX =
                (terrain.heightAt(p.x + e, p.z) - terrain.heightAt(p.x - e, p.z)) / (2 * e);
            const float slopeZ =
                (terrain.heightAt(p.x, p.z + e) - terrain.heightAt(p.x, p.z - e)) / (2 * e);
            normal = glm::normalize(Vec3(-slopeX, 1.0f, -slopeZ));
            return true;
        }
        t0 = t1;
    }
    return false;
}

// A collider joins the world once its components have started: an object switched on in the
// middle of a frame (a boat's passengers) touches things from the next frame on, when its own
// components are there to hear of it.
bool takesPart(const Collider& collider) {
    const GameObject& object = collider.gameObject();
    return collider.started() && collider.enabled() && object.activeInHierarchy() &&
           !object.destroyed();
}

}  // namespace

const std::string& RaycastHit::tag() const { return object->tag(); }

// Measures the colliders where they stand now, while inContact() looks up what the last step
// recorded; the two can differ once something has moved in between.
bool Physics::touching(const Collider& a, const Collider& b) const {
    return shapeGap(a.worldShape(), b.worldShape()) <= contactOffset;
}

bool Physics::inContact(const Collider& a, const Collider& b) const {
    // An id is handed out at a collider's first contact, so 0 means it cannot be in the list.
    if (a.physicsId_ == 0 || b.physicsId_ == 0) return false;
    // The smaller id goes in the upper half, so the order of the arguments does not matter: ids 7
    // and 3 give 3 * 2^32 + 7 either way. The binary search relies on mergeContacts() leaving
    // contacts_ sorted by this key.
    const std::uint64_t key = (std::uint64_t{std::min(a.physicsId_, b.physicsId_)} << 32) |
                              std::max(a.physicsId_, b.physicsId_);
    const auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key,
                                     [](const Contact& c, std::uint64_t k) { return c.key < k; });
    return it != contacts_.end() && it->key == key;
}

void Physics::useScene(Scene& scene) {
    if (&scene == scene_) return;
    // A new scene: what the old one left here refers to objects that are gone.
    scene_ = &scene;
    contacts_.clear();
    entries_.clear();
    viewOnly_.clear();
    colliders_.clear();
    bodies_.clear();
    terrain_ = nullptr;
    grid_.forget();
    // A collider last seen in step 10 would pass the stillness test in step 11. With the jump the
    // next step is 13, and body marks from before the change are out of date as well.
    stepCount_ += 2;  // nothing counts as standing still across the change
}

std::uint32_t Physics::idOf(Collider& collider) {
    // Ids keep counting up across scenes, since useScene() does not reset nextId_.
    if (collider.physicsId_ == 0) collider.physicsId_ = nextId_++;
    return collider.physicsId_;
}

void Physics::step(Scene& scene, float seconds) {
    // The order matters: bodies move before their shapes are copied into entries, and the
    // stillness marks must be set before the pair search and the merge read them. Delivery comes
    // last because handlers may change the scene.
    useScene(scene);
    ++stepCount_;
    collect(scene);
    markBodies();
    integrateBodies(seconds);
    buildEntries();
    buildGrid();
    // pushBody() updates the entries' boxes but not the grid, which still holds them where they
    // were before the pushes.
    if (resolveBodies()) buildGrid();  // bodies were pushed out of what they hit
    // Record what each collider looked like, so the next step knows what stood still.
    for (Entry& entry : entries_) {
        Collider& collider = *entry.collider;
        // Still means it took part in the previous step too, with exactly the same shape and
        // trigger setting. The mark is also written to the collider, because mergeContacts() has
        // collider pointers to go by and no entries.
        entry.still = collider.seenInStep_ + 1 == stepCount_ &&
                      collider.lastTrigger_ == entry.trigger && collider.lastShape_ == entry.shape;
        collider.seenInStep_ = stepCount_;
        collider.stillInStep_ = entry.still ? stepCount_ : 0;
        collider.lastShape_ = entry.shape;
        collider.lastTrigger_ = entry.trigger;
    }
    // findPairs() empties found_ first, so the ground contacts have to be added after it.
    findPairs();
    findGroundContacts();
    mergeContacts();
    deliver(scene);
}

void Physics::ensureWorld(Scene& scene) {
    useScene(scene);
    // Once a step has run, its grid serves until the next one, which is why the queries widen
    // their boxes by kQueryMargin.
    if (grid_.built()) return;
    // No step has run in this scene yet: describe it as it stands.
    collect(scene);
    // buildEntries() compares the marks with stepCount_, so they must be set first, under the same
    // count.
    markBodies();
    buildEntries();
    buildGrid();
}

Terrain* Physics::usableTerrain() const {
    // terrain_ was stored when the scene was last collected; its object may have been switched off
    // or destroyed since then.
    if (terrain_ == nullptr) return nullptr;
    const GameObject& object = terrain_->gameObject();
    return object.activeInHierarchy() && !object.destroyed() ? terrain_ : nullptr;
}

Terrain* Physics::terrain(Scene& scene) {
    ensureWorld(scene);
    return usableTerrain();
}

Collider* Physics::groundCollider() const {
    // Contacts need a collider on both sides, so the one on the terrain's object stands for the
    // whole surface. Without it bodies still rest on the terrain, but no ground contacts are
    // reported.
    const Terrain* terrain = usableTerrain();
    return terrain != nullptr ? terrain->gameObject().getComponent<Collider>() : nullptr;
}

template <class Visit>
void Physics::forEachNear(const Aabb& box, LookBudget& budget, Visit&& visit) {
    // Candidates from the grid are checked against the entry's current box, so `visit` sees
    // indices whose boxes really overlap the query. The budget belongs to the caller and may be
    // shared by several searches.
    grid_.forEachNear(box, budget, [&](std::uint32_t index) {
        if (entries_[index].box.overlaps(box)) visit(index);
    });
}

void Physics::collect(Scene& scene) {
    colliders_.clear();
    bodies_.clear();
    terrain_ = nullptr;
    // An exact type test per component keeps this scan cheap in a scene of many objects.
    for (Component* component : scene.components()) {
        const std::type_info& type = typeid(*component);
        // Colliders are gathered whatever their state and sorted out later by takesPart(). Bodies
        // are filtered right here, because their position in bodies_ is the index that colliders
        // and entries store.
        if (type == typeid(Collider)) {
            colliders_.push_back(static_cast<Collider*>(component));
        } else if (type == typeid(RigidBody)) {
            const GameObject& object = component->gameObject();
            if (component->enabled() && object.activeInHierarchy() && !object.destroyed()) {
                bodies_.push_back(static_cast<RigidBody*>(component));
            }
        } else if (type == typeid(Terrain) && terrain_ == nullptr &&
                   component->gameObject().activeInHierarchy()) {
            terrain_ = static_cast<Terrain*>(component);
        }
    }
}

void Physics::buildEntries() {
    entries_.clear();
    viewOnly_.clear();
    const GameObject* ground = terrain_ != nullptr ? &terrain_->gameObject() : nullptr;
    for (Collider* collider : colliders_) {
        if (!takesPart(*collider)) continue;
        GameObject& object = collider->gameObject();
        if (&object == ground) continue;  // the ground's collider stands for the terrain
        // Kept out of the entries and therefore out of the grid, so bodies, characters and
        // contacts cannot meet it; raycast() goes through this list on its own.
        if (collider->layer == kViewOnlyLayer) {
            viewOnly_.push_back(collider);
            continue;
        }
        Entry entry;
        entry.collider = collider;
        entry.object = &object;
        entry.shape = collider->worldShape();
        // Half the contact offset on each side: boxes that overlap are pairs that may touch.
        entry.box = entry.shape.bounds().expanded(0.5f * contactOffset);
        entry.trigger = collider->isTrigger;
        // A mark from an earlier step holds an index into an older list of bodies, so it counts as
        // no body at all and the collider is treated as static.
        entry.body = collider->bodyMarkStep_ == stepCount_ ? collider->bodyIndex_ : -1;
        entries_.push_back(entry);
    }
    // Each body's entries, by a counting sort on the body index.
    bodyEntryStart_.assign(bodies_.size() + 1, 0);
    // Entries with bodies 1, 0, 1 turn the starts into 0, 1, 3: body 0 owns slot 0 and body 1
    // slots 1 and 2. Counting one place further along makes the running sum give starts instead of
    // ends.
    for (const Entry& entry : entries_) {
        if (entry.body >= 0) ++bodyEntryStart_[entry.body + 1];
    }
    for (std::size_t k = 0; k < bodies_.size(); ++k) bodyEntryStart_[k + 1] += bodyEntryStart_[k];
    bodyEntries_.resize(bodyEntryStart_.back());
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].body >= 0) bodyEntries_[bodyEntryStart_[entries_[i].body]++] = i;
    }
    // Filling moved each start on to the start of the next body, here to 1, 3, 3. Shifting by one
    // place, from the back so nothing is overwritten early, restores 0, 1, 3.
    for (std::size_t k = bodies_.size(); k > 0; --k) bodyEntryStart_[k] = bodyEntryStart_[k - 1];
    bodyEntryStart_[0] = 0;
}

void Physics::markBodies() {
    for (std::size_t k = 0; k < bodies_.size(); ++k) {
        GameObject& root = bodies_[k]->gameObject();
        walk_.clear();
        walk_.push_back(&root);
        while (!walk_.empty()) {
            GameObject* object = walk_.back();
            walk_.pop_back();
            // A child with a body of its own cuts off its whole branch, so colliders down there do
            // not move as part of this body.
            if (object != &root && object->getComponent<RigidBody>() != nullptr) continue;
            for (const auto& owned : object->components()) {
                const Component& component = *owned;
                if (typeid(component) != typeid(Collider)) continue;
                auto* collider = static_cast<Collider*>(owned.get());
                collider->bodyIndex_ = static_cast<int>(k);
                collider->bodyMarkStep_ = stepCount_;
            }
            for (GameObject* child : object->children()) walk_.push_back(child);
        }
    }
}

void Physics::integrateBodies(float seconds) {
    for (RigidBody* body : bodies_) {
        GameObject& object = body->gameObject();
        // Taking the force empties it, so it acts for a single step. This comes before the
        // kinematic test, so a kinematic body's forces are dropped and do not pile up for later.
        const Vec3 force = std::exchange(body->pendingForce_, Vec3(0.0f));
        const bool teleported = body->moveRequested_;
        if (teleported) {
            object.setPosition(body->moveTarget_);
            body->moveRequested_ = false;
        }
        if (body->isKinematic) continue;
        // The lower limit keeps a mass of zero or less from dividing by zero or turning the force
        // round.
        const float mass = std::max(body->mass, 1e-4f);
        Vec3 acceleration = force / mass;
        if (body->useGravity) acceleration += gravity;
        // Velocity changes first and the position then uses the new value, which keeps the motion
        // steadier than the reverse order.
        body->velocity += acceleration * seconds;
        // Dividing, unlike subtracting, cannot reverse the motion however large the drag: with
        // drag 1 and a step of 0.02 s, a speed of 10 becomes 10 / 1.02, about 9.8.
        body->velocity /= 1.0f + std::max(body->drag, 0.0f) * seconds;
        // A body placed by request stays where it was put for this step, though its velocity has
        // still taken up force, gravity and drag.
        if (!teleported) object.setPosition(object.position() + body->velocity * seconds);

        if (body->freezeRotation) {
            body->angularVelocity = Vec3(0.0f);
            continue;
        }
        body->angularVelocity /= 1.0f + std::max(body->angularDrag, 0.0f) * seconds;
        const float degreesPerSecond = glm::length(body->angularVelocity);
        // The vector's direction is the axis and its length the speed, so near zero there is no
        // axis to turn about. Multiplying on the left turns the body about world axes, not its
        // own.
        if (degreesPerSecond > 1e-4f) {
            object.setRotation(
                quatFromAxisAngle(body->angularVelocity, degreesPerSecond * seconds) *
                object.rotation());
        }
    }
}

bool Physics::resolveBodies() {
    bool anyPushed = false;
    Terrain* ground = usableTerrain();
    // The allowance for the step is divided among the bodies, with a minimum for each, so the work
    // stays bounded in a crowded scene. All rounds of one body draw on the same budget.
    const std::uint64_t looksEach =
        std::max(kMinResolveLooksPerBody,
                 kMaxResolveLooksPerStep / std::max<std::uint64_t>(1, bodies_.size()));
    for (std::size_t k = 0; k < bodies_.size(); ++k) {
        const RigidBody& body = *bodies_[k];
        if (body.isKinematic) continue;
        const int self = static_cast<int>(k);
        LookBudget budget{looksEach};
        // Pushing out of one obstacle can push into another, so the round is repeated until
        // nothing pushes or the rounds run out.
        for (int round = 0; round < kResolveRounds; ++round) {
            bool pushed = false;
            for (std::uint32_t n = bodyEntryStart_[k]; n < bodyEntryStart_[k + 1]; ++n) {
                const std::uint32_t index = bodyEntries_[n];
                if (entries_[index].trigger) continue;
                if (ground != nullptr) {
                    const WorldShape& shape = entries_[index].shape;
                    // The terrain is sampled under the shape's centre. A lowest point at -0.2 over
                    // ground at 0 gives 0.2, and the body is lifted by that much.
                    const float below =
                        ground->heightAt(shape.center.x, shape.center.z) - shape.lowestY();
                    if (below > 0.0f) {
                        pushBody(self, Vec3(0.0f, below, 0.0f), kUp);
                        pushed = true;
                    }
                }
                forEachNear(
                    entries_[index].box.expanded(contactOffset), budget, [&](std::uint32_t other) {
                        // The query box was fixed before the search, but the shape is read again
                        // for each obstacle, since a push from the previous one has already moved
                        // it.
                        const Entry& obstacle = entries_[other];
                        if (obstacle.trigger || obstacle.body == self) return;
                        if (obstacle.object == entries_[index].object) return;
                        Vec3 normal;
                        float depth = 0.0f;
                        if (!shapePenetration(entries_[index].shape, obstacle.shape, normal, depth))
                            return;
                        float share =
                            1.0f;  // against a static or kinematic obstacle it moves alone
                        if (obstacle.body >= 0 && !bodies_[obstacle.body]->isKinematic) {
                            const float mine = std::max(body.mass, 1e-4f);
                            const float theirs = std::max(bodies_[obstacle.body]->mass, 1e-4f);
                            // The lighter body gives way more. At masses 1 and 3 with a depth of
                            // 0.4, the light one moves 0.4 * 3 / 4 = 0.3; the heavy one deals with
                            // what is left in its own turn.
                            share = theirs / (mine + theirs);
                        }
                        pushBody(self, normal * (depth * share), normal);
                        pushed = true;
                    });
            }
            anyPushed = anyPushed || pushed;
            if (!pushed) break;
        }
    }
    return anyPushed;
}

void Physics::pushBody(int body, const Vec3& by, const Vec3& normal) {
    RigidBody& moved = *bodies_[body];
    GameObject& object = moved.gameObject();
    object.setPosition(object.position() + by);
    // The body's other colliders move along with it, so later tests in this step see the new pose
    // without reading the objects again.
    for (std::uint32_t n = bodyEntryStart_[body]; n < bodyEntryStart_[body + 1]; ++n) {
        Entry& entry = entries_[bodyEntries_[n]];
        entry.shape.translate(by);
        entry.box = entry.shape.bounds().expanded(0.5f * contactOffset);
    }
    // It stops going into what it hit, and friction takes speed off its sliding in proportion
    // to how hard it pressed.
    Vec3& velocity = moved.velocity;
    // Negative means moving against the normal, into the obstacle. A body already leaving keeps
    // its velocity, so a push cannot cancel its escape.
    const float into = glm::dot(velocity, normal);
    if (into >= 0.0f) return;
    velocity -= into * normal;
    const Vec3 sliding = velocity - glm::dot(velocity, normal) * normal;
    const float slidingSpeed = glm::length(sliding);
    // With velocity (3, -2, 0), a normal straight up and friction 0.5, the downward 2 is removed
    // and the sliding speed drops by 0.5 * 2 to 2. If friction would take more than there is,
    // sliding stops; that case also avoids dividing by a zero speed.
    const float slowBy = friction * -into;
    velocity -= slidingSpeed <= slowBy ? sliding : sliding * (slowBy / slidingSpeed);
}

void Physics::findGroundContacts() {
    Collider* ground = groundCollider();
    const Terrain* terrain = usableTerrain();
    if (ground == nullptr || terrain == nullptr) return;
    // Only colliders carried by bodies are tested, kinematic ones included. They are found anew
    // each step even when nothing moved, so a resting body's contact simply matches its old record
    // in the merge.
    for (std::size_t k = 0; k < bodies_.size(); ++k) {
        for (std::uint32_t n = bodyEntryStart_[k]; n < bodyEntryStart_[k + 1]; ++n) {
            const Entry& entry = entries_[bodyEntries_[n]];
            if (entry.trigger) continue;
            const float height = terrain->heightAt(entry.shape.center.x, entry.shape.center.z);
            if (entry.shape.lowestY() - height <= contactOffset) {
                addContact(*entry.collider, *ground, false);
            }
        }
    }
}

void Physics::buildGrid() {
    // The grid stores indices into entries_, so it has to be built again whenever that list is.
    grid_.build(static_cast<std::uint32_t>(entries_.size()),
                [this](std::uint32_t i) -> const Aabb& { return entries_[i].box; });
}

void Physics::findPairs() {
    found_.clear();
    grid_.forEachPair([this](std::uint32_t i) -> const Aabb& { return entries_[i].box; },
                      [this](std::uint32_t i, std::uint32_t j) { testPair(i, j); });
}

void Physics::testPair(std::uint32_t i, std::uint32_t j) {
    const Entry& a = entries_[i];
    const Entry& b = entries_[j];
    // Cheap rejections come first and the exact gap last, since most of the cost lies there.
    if (!a.box.overlaps(b.box)) return;
    if (a.object == b.object) return;
    // Static colliders share the index -1, so without the first test they would all look like
    // parts of one body.
    if (a.body >= 0 && a.body == b.body) return;
    if (a.still && b.still) return;  // unchanged since the last step: its state carries over
    if (shapeGap(a.shape, b.shape) > contactOffset) return;
    addContact(*a.collider, *b.collider, a.trigger || b.trigger);
}

void Physics::addContact(Collider& a, Collider& b, bool trigger) {
    const std::uint32_t ia = idOf(a);
    const std::uint32_t ib = idOf(b);
    Contact contact;
    // Same key as in inContact(). `a` is the collider with the smaller id, which makes the order
    // in which the two sides are told independent of the order in which the pair was found.
    contact.key = (std::uint64_t{std::min(ia, ib)} << 32) | std::max(ia, ib);
    contact.a = ia < ib ? &a : &b;
    contact.b = ia < ib ? &b : &a;
    contact.trigger = trigger;
    found_.push_back(contact);
}

void Physics::mergeContacts() {
    // Both lists are then sorted by key and can be walked side by side. Old keys 1, 2 against
    // found keys 2, 3 end 1, keep 2 and begin 3.
    std::sort(found_.begin(), found_.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    merged_.clear();
    ended_.clear();
    begun_.clear();
    const auto bothStill = [this](const Contact& c) {
        // testPair() skips pairs that both stood still, so their absence from found_ does not mean
        // they parted. A collider that was switched off has an older mark, so its contacts do end.
        return c.a->stillInStep_ == stepCount_ && c.b->stillInStep_ == stepCount_;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
            const Contact& old = contacts_[i++];
            if (bothStill(old)) {
                merged_.push_back(old);
            } else {
                ended_.push_back(old);
            }
        } else if (i == contacts_.size() || found_[j].key < contacts_[i].key) {
            begun_.push_back(found_[j]);
            merged_.push_back(found_[j++]);
        } else {
            const Contact& old = contacts_[i++];
            const Contact& now = found_[j++];
            // The pair goes into both lists, so a trigger that turned solid reports its exit and
            // then a collision.
            if (old.trigger != now.trigger) {  // a collider turned trigger or solid
                ended_.push_back(old);
                begun_.push_back(now);
            }
            merged_.push_back(now);
        }
    }
    // The merged list becomes the record for the next step, and the old one's storage is reused.
    contacts_.swap(merged_);
}

// Tells every started, enabled component of `object` about a contact with `other`.
void Physics::tellObject(Scene& scene, GameObject& object, Collider& other, ContactEvent event) {
    // A handler may add components or switch the object off: re-read both on every turn.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        // Checked again before each component, so a handler that switches the object off or
        // destroys it also silences the components after it.
        if (!object.activeInHierarchy() || object.destroyed()) return;
        Component* component = object.components()[i].get();
        if (!component->started() || !component->enabled()) continue;
        switch (event) {
            case ContactEvent::TriggerEnter:
                scene.guarded(*component, "onTriggerEnter",
                              [component, &other] { component->onTriggerEnter(other); });
                break;
            case ContactEvent::TriggerExit:
                scene.guarded(*component, "onTriggerExit",
                              [component, &other] { component->onTriggerExit(other); });
                break;
            case ContactEvent::CollisionEnter:
                scene.guarded(*component, "onCollisionEnter",
                              [component, &other] { component->onCollisionEnter(other); });
                break;
        }
    }
}

void Physics::tellSide(Scene& scene, Collider& self, Collider& other, ContactEvent event) {
    GameObject& object = self.gameObject();
    tellObject(scene, object, other, event);
    // A body hears the contacts of the colliders it carries on its children.
    if (self.bodyMarkStep_ != stepCount_ || self.bodyIndex_ < 0) return;
    GameObject& bodyObject = bodies_[self.bodyIndex_]->gameObject();
    // When the collider sits on the body's own object, that object has been told already.
    if (&bodyObject != &object) tellObject(scene, bodyObject, other, event);
}

void Physics::deliver(Scene& scene) {
    // Endings are told before beginnings, and for each contact both sides hear of it, the collider
    // with the smaller id first.
    for (const Contact& contact : ended_) {
        if (!contact.trigger) continue;  // collisions report only their beginning
        if (contact.a->gameObject().destroyed() || contact.b->gameObject().destroyed()) continue;
        tellSide(scene, *contact.a, *contact.b, ContactEvent::TriggerExit);
        tellSide(scene, *contact.b, *contact.a, ContactEvent::TriggerExit);
    }
    for (const Contact& contact : begun_) {
        const ContactEvent event =
            contact.trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter;
        tellSide(scene, *contact.a, *contact.b, event);
        tellSide(scene, *contact.b, *contact.a, event);
    }
}

bool Physics::raycast(Scene& scene, const Vec3& from, const Vec3& to, RaycastHit& hit,
                      const GameObject* ignore) {
    ensureWorld(scene);
    const float length = glm::length(to - from);
    // Two points this close give no direction to normalise.
    if (length < 1e-6f) return false;
    const Vec3 dir = (to - from) / length;
    float best = length;
    bool found = false;
    const auto test = [&](Collider& collider) {
        if (collider.isTrigger || collider.layer == "IgnoreRaycast" || !takesPart(collider)) return;
        if (ignore != nullptr && isWithin(&collider.gameObject(), *ignore)) return;
        float distance = 0.0f;
        Vec3 normal;
        // Passing the best distance so far as the limit lets nearer hits shorten the line for
        // later colliders. The shape is taken from the present pose, not from the entry, so
        // something moved since the step is hit where it now stands.
        if (!rayShape(collider.worldShape(), from, dir, best, distance, normal)) return;
        if (found && distance >= best) return;
        found = true;
        best = distance;
        hit.normal = normal;
        hit.collider = &collider;
        hit.object = &collider.gameObject();
    };
    const Aabb box = Aabb{glm::min(from, to), glm::max(from, to)}.expanded(kQueryMargin);
    LookBudget budget{kMaxLooksPerQuery};
    forEachNear(box, budget, [&](std::uint32_t index) { test(*entries_[index].collider); });
    // These are not in the grid, so each one is tested.
    for (Collider* collider : viewOnly_) test(*collider);
    Collider* ground = groundCollider();
    if (ground != nullptr && ground->layer != "IgnoreRaycast") {
        float distance = 0.0f;
        Vec3 normal;
        // The terrain is searched no further than the nearest collider, and at equal distance the
        // collider wins.
        if (rayGround(*usableTerrain(), from, dir, best, distance, normal) &&
            (!found || distance < best)) {
            found = true;
            best = distance;
            hit.normal = normal;
            hit.collider = ground;
            hit.object = &ground->gameObject();
        }
    }
    // A miss leaves `hit` untouched.
    if (!found) return false;
    hit.distance = best;
    hit.point = from + dir * best;
    return true;
}

unsigned Physics::moveCharacter(CharacterController& controller, const Vec3& displacement) {
    ensureWorld(controller.scene());
    GameObject& object = controller.gameObject();
    const Vec3 start = object.position();
    WorldShape capsule = controller.capsuleAt(start);
    const float radius = capsule.radius;
    const float skin = std::max(controller.skinWidth, 0.0f);
    // The lowest upward part of a normal that still counts as floor: a limit of 45 degrees gives
    // about 0.707. Holding the limit to 89 degrees keeps the value above zero, so an upright wall,
    // whose normal has no upward part, cannot pass as floor.
    const float floorNormalY =
        same::cos(glm::radians(std::clamp(controller.slopeLimitDeg, 0.0f, 89.0f)));

    // What may stop it: solids near its path, as they stand now.
    WorldShape end = capsule;
    end.translate(displacement);
    nearShapes_.clear();
    LookBudget budget{kMaxLooksPerQuery};
    // The box covers the start, the end and what lies between; the skin is added for the probe
    // below the feet at the end.
    forEachNear(capsule.bounds().merged(end.bounds()).expanded(kQueryMargin + skin), budget,
                [&](std::uint32_t index) {
                    const Entry& entry = entries_[index];
                    if (nearShapes_.size() == kMaxObstaclesPerMove) return;
                    if (entry.collider->isTrigger || !takesPart(*entry.collider)) return;
                    // The character's own colliders and those on its children would otherwise push
                    // it away from itself.
                    if (isWithin(entry.object, object)) return;
                    nearShapes_.push_back(entry.collider->worldShape());
                });

    unsigned flags = CharacterController::None;
    const auto touched = [&](const Vec3& normal) {
        if (normal.y >= floorNormalY) {
            flags |= CharacterController::Below;
        } else if (normal.y <= -floorNormalY) {
            flags |= CharacterController::Above;
        } else {
            flags |= CharacterController::Sides;
        }
    };
    Vec3 position = start;
    const auto shift = [&](const Vec3& by) {
        // Position and capsule must move together: the capsule was built once from the start and
        // is not derived again.
        position += by;
        capsule.translate(by);
    };
    const Terrain* terrain = usableTerrain();

    // Steps no longer than half the radius, so it cannot pass through a thin wall.
    const float distance = glm::length(displacement);
    // Bounded as a float first: a huge or non-finite move must not reach the conversion.
    const float wanted = std::ceil(distance / std::max(0.5f * radius, 0.02f));
    // A radius of 0.5 gives steps of up to 0.25, so a move of 1 takes 4. Beyond 64 steps the steps
    // grow longer instead. A value that is not a number fails both comparisons and takes one step.
    const int steps = wanted >= 64.0f ? 64 : wanted > 1.0f ? static_cast<int>(wanted) : 1;
    for (int i = 0; i < steps; ++i) {
        shift(displacement / static_cast<float>(steps));
        if (terrain != nullptr) {
            const float ground = terrain->heightAt(capsule.center.x, capsule.center.z);
            const float feet = capsule.lowestY();
            // Sticking moves the feet down as well as up; without it the terrain only lifts a
            // character that has sunk below it.
            if (controller.stickToGround || feet < ground) {
                shift(Vec3(0.0f, ground - feet, 0.0f));
                flags |= CharacterController::Below;
            } else if (feet <= ground + skin) {
                flags |= CharacterController::Below;
            }
        }
        for (int round = 0; round < kResolveRounds; ++round) {
            bool pushed = false;
            for (const WorldShape& obstacle : nearShapes_) {
                Vec3 normal;
                float depth = 0.0f;
                if (!shapePenetration(capsule, obstacle, normal, depth)) continue;
                touched(normal);
                // Pushing sideways must go further to clear the same depth. With a normal of (0.8,
                // 0.6, 0) and a depth of 0.1, the shift is 0.8 * 0.1 / 0.64 = 0.125 along x, and
                // 0.125 * 0.8 is the 0.1 needed along the normal.
                const Vec3 flat(normal.x, 0.0f, normal.z);
                const float flatLength = glm::length(flat);
                // The second test catches normals with almost no sideways part, where the division
                // in the other branch would blow up.
                if (std::abs(normal.y) >= floorNormalY || flatLength < 1e-4f) {
                    shift(normal * depth);
                } else {
                    // Too steep to stand on (a wall, or a ledge's rim): it pushes sideways only,
                    // so it never holds the character up and a walker falls off a ledge at once.
                    shift(flat * (depth / (flatLength * flatLength)));
                }
                pushed = true;
            }
            if (!pushed) break;
        }
        if (terrain != nullptr) {
            // The capsule's side, not its centre, stops at the edge: a half size of 50 and a
            // radius of 0.5 give a limit of 49.5. This comes after the obstacles, so the bounds
            // have the last word in each step.
            const float limit = std::max(terrain->halfSize - radius, 0.0f);
            const Vec3 inside(std::clamp(capsule.center.x, -limit, limit), capsule.center.y,
                              std::clamp(capsule.center.z, -limit, limit));
            if (inside != capsule.center) {
                shift(inside - capsule.center);
                flags |= CharacterController::Sides;
            }
        }
    }
    // Standing on a solid counts as ground even when this move did not press into it.
    if ((flags & CharacterController::Below) == 0) {
        WorldShape probe = capsule;
        // A capsule pushed out of the floor just touches it, and touching is not an overlap.
        // Lowering a copy by slightly over twice the skin, 0.0201 for a skin of 0.01, turns near
        // contact into an overlap without moving the character.
        probe.translate(Vec3(0.0f, -2.0f * skin - 1e-4f, 0.0f));
        for (const WorldShape& obstacle : nearShapes_) {
            Vec3 normal;
            float depth = 0.0f;
            if (shapePenetration(probe, obstacle, normal, depth) && normal.y >= floorNormalY) {
                flags |= CharacterController::Below;
                break;
            }
        }
    }
    // The object is moved once, after the whole path has been worked out on the copies.
    object.setPosition(position);
    return flags;
}

}  // namespace rb
