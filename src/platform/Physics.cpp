/*
 * Finds which colliders touch in each physics step and tells their objects when a contact begins
 * or a trigger contact ends. A step gathers the colliders, takes a snapshot of their world shapes,
 * sorts these into a grid over x and z, tests the pairs that share a cell, and merges the result
 * with the last step's contacts. Pairs that both stood still are not measured again; their old
 * contact, or the lack of one, carries over. That shortcut rests on the step number stamped on
 * each collider, so the order inside `step` matters.
 */
#include "platform/Physics.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/Collider.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Terrain.h"

namespace rb {
namespace {

// A collider spanning more cells than this (a wide water volume) is tested against every
// other collider instead of being entered into each cell.
constexpr std::int64_t kMaxCellsPerCollider = 64;
constexpr float kMaxCellCoordinate = 1 << 20;

// The clamp to about a million cells each way keeps the cast to an integer defined for far-off
// coordinates, and keeps the cell counts in `buildGrid` within 64 bits.
std::int32_t cellOf(float coordinate, float inverseCell) {
    const float cell = std::floor(coordinate * inverseCell);
    return static_cast<std::int32_t>(std::clamp(cell, -kMaxCellCoordinate, kMaxCellCoordinate));
}

// Unsigned arithmetic lets negative cells wrap without undefined behaviour. `mask` must be a power
// of two minus one. Different cells can land in one bucket, so `findPairs` compares the cell
// coordinates as well.
std::uint32_t bucketOf(std::int32_t x, std::int32_t z, std::uint32_t mask) {
    return ((static_cast<std::uint32_t>(x) * 73856093u) ^
            (static_cast<std::uint32_t>(z) * 19349663u)) &
           mask;
}

enum class ContactEvent { TriggerEnter, TriggerExit, CollisionEnter };

// Tells every started, enabled component of `self`'s object about a contact with `other`.
void tell(Scene& scene, Collider& self, Collider& other, ContactEvent event) {
    GameObject& object = self.gameObject();
    // A handler may add components or switch the object off: re-read both on every turn.
    for (std::size_t i = 0; i < object.components().size(); ++i) {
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

bool takesPart(const Collider& collider) {
    const GameObject& object = collider.gameObject();
    return collider.enabled() && object.activeInHierarchy() && !object.destroyed();
}

}  // namespace

const std::string& RaycastHit::tag() const { return object->tag(); }

// Measures the shapes as they are now, without the grid or the stored contacts, so the answer can
// differ from `inContact` when something has moved since the last step.
bool Physics::touching(const Collider& a, const Collider& b) const {
    return shapeGap(a.worldShape(), b.worldShape()) <= contactOffset;
}

// Answers from the contacts of the last merge, by binary search, which relies on `contacts_` being
// sorted by key. Id 0 means the collider has not been in a contact yet.
bool Physics::inContact(const Collider& a, const Collider& b) const {
    if (a.physicsId_ == 0 || b.physicsId_ == 0) return false;
    // The smaller id goes in the high half, so the order of the arguments does not matter: ids 7
    // and 3 give (3 << 32) | 7 either way. `addContact` must build its key the same way.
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
    colliders_.clear();
    bodies_.clear();
    terrain_ = nullptr;
    gridBuilt_ = false;
    // With the increment in `step`, a collider last seen in step 10 next meets step 13, so the
    // test for 10 + 1 fails and it is measured afresh.
    stepCount_ += 2;  // nothing counts as standing still across the change
}

// Ids are handed out at a collider's first contact and then kept, so a pair has the same key in
// every step.
std::uint32_t Physics::idOf(Collider& collider) {
    if (collider.physicsId_ == 0) collider.physicsId_ = nextId_++;
    return collider.physicsId_;
}

void Physics::step(Scene& scene, float seconds) {
    useScene(scene);
    ++stepCount_;
    collect(scene);
    buildEntries();
    buildGrid();
    // Record what each collider looked like, so the next step knows what stood still.
    for (Entry& entry : entries_) {
        Collider& collider = *entry.collider;
        // Still means seen in the step just before with the same shape and trigger flag. A
        // collider that was switched off for a step fails this when it returns, and its pairs are
        // tested again.
        entry.still = collider.seenInStep_ + 1 == stepCount_ &&
                      collider.lastTrigger_ == entry.trigger && collider.lastShape_ == entry.shape;
        collider.seenInStep_ = stepCount_;
        // Stamped with the step number instead of a plain flag: a collider that takes no part in a
        // later step keeps an old stamp, and `mergeContacts` then ends its contacts.
        collider.stillInStep_ = entry.still ? stepCount_ : 0;
        collider.lastShape_ = entry.shape;
        collider.lastTrigger_ = entry.trigger;
    }
    (void)seconds;
    findPairs();
    mergeContacts();
    deliver(scene);
}

void Physics::collect(Scene& scene) {
    colliders_.clear();
    bodies_.clear();
    terrain_ = nullptr;
    // An exact type test per component keeps this scan cheap in a scene of many objects.
    for (Component* component : scene.components()) {
        const std::type_info& type = typeid(*component);
        // Only the exact type matches, so a class derived from Collider would not be gathered
        // here. Disabled ones are gathered too, and `buildEntries` filters them out.
        if (type == typeid(Collider)) {
            colliders_.push_back(static_cast<Collider*>(component));
        } else if (type == typeid(Terrain) && terrain_ == nullptr &&
                   component->gameObject().activeInHierarchy()) {
            terrain_ = static_cast<Terrain*>(component);
        }
    }
}

void Physics::buildEntries() {
    entries_.clear();
    const GameObject* ground = terrain_ != nullptr ? &terrain_->gameObject() : nullptr;
    for (Collider* collider : colliders_) {
        if (!takesPart(*collider)) continue;
        GameObject& object = collider->gameObject();
        if (&object == ground) continue;  // the ground's collider stands for the terrain
        Entry entry;
        entry.collider = collider;
        entry.object = &object;
        entry.shape = collider->worldShape();
        // Half the contact offset on each side: boxes that overlap are pairs that may touch.
        entry.box = entry.shape.bounds().expanded(0.5f * contactOffset);
        entry.trigger = collider->isTrigger;
        entry.body = collider->bodyMarkStep_ == stepCount_ ? collider->bodyIndex_ : -1;
        entries_.push_back(entry);
    }
}

void Physics::buildGrid() {
    gridItems_.clear();
    oversized_.clear();
    gridBuilt_ = true;
    if (entries_.empty()) {
        // Two zeros describe one empty bucket, so `findPairs` needs no special case.
        bucketStart_.assign(2, 0);
        gridSorted_.clear();
        return;
    }
    // Cells about twice the typical collider's width: most colliders fall in one to four.
    float widthSum = 0.0f;
    for (const Entry& entry : entries_) {
        widthSum += std::max(entry.box.max.x - entry.box.min.x, entry.box.max.z - entry.box.min.z);
    }
    // Widths 1, 1 and 4 give 2 * 6 / 3 = 4 per cell. The lower bound also keeps the inverse finite
    // when all the boxes are flat.
    cellSize_ = std::clamp(2.0f * widthSum / static_cast<float>(entries_.size()), 0.5f, 64.0f);
    const float inverse = 1.0f / cellSize_;
    for (std::uint32_t i = 0; i < entries_.size(); ++i) {
        const Aabb& box = entries_[i].box;
        const std::int32_t x0 = cellOf(box.min.x, inverse);
        const std::int32_t x1 = cellOf(box.max.x, inverse);
        const std::int32_t z0 = cellOf(box.min.z, inverse);
        const std::int32_t z1 = cellOf(box.max.z, inverse);
        const std::int64_t cells = (std::int64_t{x1} - x0 + 1) * (std::int64_t{z1} - z0 + 1);
        // A box over 8 by 8 cells (64) still goes into the grid; one over 9 by 8 (72) goes to
        // `oversized_` only.
        entries_[i].wide = cells > kMaxCellsPerCollider;
        if (entries_[i].wide) {
            oversized_.push_back(i);
            continue;
        }
        for (std::int32_t x = x0; x <= x1; ++x) {
            for (std::int32_t z = z0; z <= z1; ++z) gridItems_.push_back({x, z, i});
        }
    }
    // At least twice as many buckets as items keeps them sparsely filled, and doubling from 64
    // keeps the count a power of two for the mask: 100 items give 256.
    std::uint32_t buckets = 64;
    while (buckets < 2 * gridItems_.size()) buckets *= 2;
    const std::uint32_t mask = buckets - 1;
    bucketStart_.assign(buckets + 1, 0);
    for (const GridItem& item : gridItems_)
        ++bucketStart_[bucketOf(item.cellX, item.cellZ, mask) + 1];
    // Each count was stored one slot further on, so the running sum leaves every bucket's start in
    // its own slot and its end in the next: counts 2, 0, 3 become 0, 2, 2, 5.
    for (std::uint32_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
    gridSorted_.resize(gridItems_.size());
    // Counting sort into buckets; bucketStart_ is used as the fill cursor, then restored.
    for (const GridItem& item : gridItems_) {
        gridSorted_[bucketStart_[bucketOf(item.cellX, item.cellZ, mask)]++] = item;
    }
    // Filling moved each start up to its bucket's end, which is the next bucket's start, so
    // shifting by one slot restores them. It must run from the top down, or the first value would
    // be copied into all.
    for (std::uint32_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
    bucketStart_[0] = 0;
}

void Physics::findPairs() {
    found_.clear();
    const float inverse = 1.0f / cellSize_;
    const std::uint32_t buckets = static_cast<std::uint32_t>(bucketStart_.size()) - 1;
    for (std::uint32_t b = 0; b < buckets; ++b) {
        const std::uint32_t begin = bucketStart_[b];
        const std::uint32_t end = bucketStart_[b + 1];
        for (std::uint32_t i = begin; i < end; ++i) {
            const GridItem& first = gridSorted_[i];
            for (std::uint32_t j = i + 1; j < end; ++j) {
                const GridItem& second = gridSorted_[j];
                if (first.cellX != second.cellX || first.cellZ != second.cellZ) continue;
                // A pair shares every cell its boxes' overlap covers; it is tested only in the
                // cell holding the overlap's lowest corner.
                const Aabb& ba = entries_[first.entry].box;
                const Aabb& bb = entries_[second.entry].box;
                // Boxes over cells 0 to 2 and 1 to 3 along x share cells 1 and 2; the larger
                // minimum lies in cell 1, so only that cell tests them. Without this a pair would
                // enter `found_` twice, and `mergeContacts` expects each key once.
                if (cellOf(std::max(ba.min.x, bb.min.x), inverse) != first.cellX ||
                    cellOf(std::max(ba.min.z, bb.min.z), inverse) != first.cellZ) {
                    continue;
                }
                testPair(first.entry, second.entry);
            }
        }
    }
    // The few wide colliders against everything; two wide ones once.
    for (const std::uint32_t wide : oversized_) {
        for (std::uint32_t other = 0; other < entries_.size(); ++other) {
            // With wide entries 2 and 5, the turn of 2 tests 5 and the turn of 5 skips 2. Narrow
            // entries are always tested, since the grid never pairs them with a wide one.
            if (other == wide || (entries_[other].wide && other < wide)) continue;
            testPair(wide, other);
        }
    }
}

// The cheap rejections come before the exact distance. The grid ignores height, so the box test is
// also the first to separate colliders above one another.
void Physics::testPair(std::uint32_t i, std::uint32_t j) {
    const Entry& a = entries_[i];
    const Entry& b = entries_[j];
    if (!a.box.overlaps(b.box)) return;
    if (a.object == b.object) return;
    if (a.body >= 0 && a.body == b.body) return;
    if (a.still && b.still) return;  // unchanged since the last step: its state carries over
    if (shapeGap(a.shape, b.shape) > contactOffset) return;
    addContact(*a.collider, *b.collider, a.trigger || b.trigger);
}

// The collider with the smaller id is always `a`, whichever way the pair was found. One trigger is
// enough to make the whole contact a trigger contact.
void Physics::addContact(Collider& a, Collider& b, bool trigger) {
    const std::uint32_t ia = idOf(a);
    const std::uint32_t ib = idOf(b);
    Contact contact;
    contact.key = (std::uint64_t{std::min(ia, ib)} << 32) | std::max(ia, ib);
    contact.a = ia < ib ? &a : &b;
    contact.b = ia < ib ? &b : &a;
    contact.trigger = trigger;
    found_.push_back(contact);
}

// Walks the old and new contacts side by side by key. With old keys 3, 5, 8 and found keys 5, 9,
// contact 5 goes on, 9 begins, and 3 and 8 end unless both their colliders stood still. Taking the
// smaller key first keeps the result sorted for the next merge and for `inContact`.
void Physics::mergeContacts() {
    std::sort(found_.begin(), found_.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    merged_.clear();
    ended_.clear();
    begun_.clear();
    const auto bothStill = [this](const Contact& c) {
        return c.a->stillInStep_ == stepCount_ && c.b->stillInStep_ == stepCount_;
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < contacts_.size() || j < found_.size()) {
        if (j == found_.size() || (i < contacts_.size() && contacts_[i].key < found_[j].key)) {
            const Contact& old = contacts_[i++];
            // `testPair` skips resting pairs, so their absence from `found_` does not mean that
            // they parted.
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
            // A contact turning from trigger to solid reports an exit and then a collision; from
            // solid to trigger, only an enter.
            if (old.trigger != now.trigger) {  // a collider turned trigger or solid
                ended_.push_back(old);
                begun_.push_back(now);
            }
            merged_.push_back(now);
        }
    }
    // Swapped before `deliver` runs, so a handler that asks `inContact` gets this step's state.
    contacts_.swap(merged_);
}

// Exits go out before beginnings, and within a contact the collider with the smaller id hears
// first. If either object is already destroyed, neither is told of the exit.
void Physics::deliver(Scene& scene) {
    for (const Contact& contact : ended_) {
        if (!contact.trigger) continue;  // collisions report only their beginning
        if (contact.a->gameObject().destroyed() || contact.b->gameObject().destroyed()) continue;
        tell(scene, *contact.a, *contact.b, ContactEvent::TriggerExit);
        tell(scene, *contact.b, *contact.a, ContactEvent::TriggerExit);
    }
    for (const Contact& contact : begun_) {
        const ContactEvent event =
            contact.trigger ? ContactEvent::TriggerEnter : ContactEvent::CollisionEnter;
        tell(scene, *contact.a, *contact.b, event);
        tell(scene, *contact.b, *contact.a, event);
    }
}

}  // namespace rb
