/*
 * Holds the objects of one scene, keeps them findable by name and tag, and drives the callbacks of
 * their components. A new component enters both the run list and the waiting list;
 * loadAndStartPending takes it through loaded and start, and the update passes skip it until then.
 * Destruction is only queued: removeDestroyed later strikes objects from the lists, while owned_
 * keeps their memory. handOverKept moves marked trees into the next scene and must run while this
 * one is still intact. Standard exceptions from callbacks and sequences are reported to the
 * engine, so one failure does not stop the rest of a pass.
 */
#include "core/Scene.h"

#include <algorithm>
#include <exception>
#include <set>

#include "core/Component.h"
#include "core/Engine.h"
#include "core/Fields.h"
#include "core/StepFailure.h"

namespace rb {
namespace {

void eraseValue(std::vector<GameObject*>& list, const GameObject* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

}  // namespace

Scene::Scene(Engine& engine, int index, std::string file)
    : engine_(&engine), index_(index), file_(std::move(file)) {}

Scene::~Scene() = default;

// The returned reference stays valid while the scene grows, because owned_ holds the object
// through a pointer. An object without a parent is entered in roots_, where path lookups begin.
GameObject& Scene::createObject(std::string name, GameObject* parent) {
    owned_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *owned_.back();
    live_.push_back(&object);
    byName_[object.name()].push_back(&object);
    byTag_[object.tag()].push_back(&object);
    if (parent != nullptr) {
        object.setParent(parent);
    } else {
        roots_.push_back(&object);
    }
    return object;
}

Component& Scene::addComponent(GameObject& object, std::unique_ptr<Component> component,
                               const ComponentType& type) {
    // The owner and type are set before the component joins any list, since the passes over those
    // lists read object_ without checking it.
    component->object_ = &object;
    component->type_ = &type;
    Component& added = object.addComponent(std::move(component));
    components_.push_back(&added);
    notStarted_.push_back(&added);
    return added;
}

// Changes no flag and no index; the object stays findable and callable until removeDestroyed runs.
// Asking twice queues it once.
void Scene::destroy(GameObject& object) {
    if (object.destroyed_) return;
    if (std::find(toDestroy_.begin(), toDestroy_.end(), &object) == toDestroy_.end()) {
        toDestroy_.push_back(&object);
    }
}

// Passes over inactive namesakes and gives the first active one in index order. The list under a
// known name may be empty, since removal leaves the entry behind.
GameObject* Scene::find(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    for (GameObject* object : it->second) {
        if (object->activeInHierarchy()) return object;
    }
    return nullptr;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
    const auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return nullptr;
    for (GameObject* object : it->second) {
        if (object->activeInHierarchy()) return object;
    }
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    const auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (GameObject* object : it->second) {
        if (object->activeInHierarchy()) out.push_back(object);
    }
    return out;
}

namespace {

// One step of a path: "Name", or "Name[k]" for the k-th of several siblings of that name.
GameObject* childNamed(const std::vector<GameObject*>& siblings, std::string_view part) {
    // A step without an index means the first sibling of that name, the same as "[0]".
    std::size_t wanted = 0;
    std::string_view name = part;
    if (!part.empty() && part.back() == ']') {
        const std::size_t open = part.rfind('[');
        if (open != std::string_view::npos) {
            wanted = 0;
            // For "Crate[2]" the bracket is at 5, so one character from 6 on is read: wanted is 2
            // and the name is cut to "Crate".
            for (const char c : part.substr(open + 1, part.size() - open - 2)) {
                if (c < '0' || c > '9') return nullptr;
                wanted = wanted * 10 + static_cast<std::size_t>(c - '0');
            }
            name = part.substr(0, open);
        }
    }
    for (GameObject* candidate : siblings) {
        // The count goes down only on a matching name, as the second test is skipped otherwise;
        // with 2 wanted, the third namesake is returned.
        if (candidate->name() == name && wanted-- == 0) return candidate;
    }
    return nullptr;
}

// Writes the form that childNamed reads. The second of three siblings called "Crate" becomes
// "Crate[1]", while a name without a double among its siblings stays bare.
std::string pathStep(const GameObject& object, const std::vector<GameObject*>& siblings) {
    std::size_t same = 0;
    std::size_t index = 0;
    for (const GameObject* sibling : siblings) {
        if (sibling->name() != object.name()) continue;
        if (sibling == &object) index = same;
        ++same;
    }
    return same > 1 ? object.name() + "[" + std::to_string(index) + "]" : object.name();
}

}  // namespace

// Unlike find, this also gives inactive objects, so a reference to something switched off still
// resolves.
GameObject* Scene::resolve(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos &&
        nameOrPath.find('[') == std::string_view::npos) {
        const auto it = byName_.find(std::string(nameOrPath));
        // Among several objects of a bare name, the one entered in the index first is taken.
        return it == byName_.end() || it->second.empty() ? nullptr : it->second.front();
    }
    const std::vector<GameObject*>* level = &roots_;
    GameObject* found = nullptr;
    std::size_t begin = 0;
    while (begin <= nameOrPath.size()) {
        // After the last slash the search finds nothing and the size stands in. "A/B" gives the
        // ranges 0 to 1 and 2 to 3, then begin is 4 and the loop ends.
        const std::size_t end = std::min(nameOrPath.find('/', begin), nameOrPath.size());
        found = childNamed(*level, nameOrPath.substr(begin, end - begin));
        if (found == nullptr) return nullptr;
        level = &found->children();
        begin = end + 1;
    }
    return found;
}

// A name with a single holder in the whole scene is enough by itself. Otherwise the path is built
// from the object upwards, each parent's step put in front, with roots_ as the siblings of the
// topmost one.
std::string Scene::referenceName(const GameObject& object) const {
    const auto it = byName_.find(object.name());
    if (it != byName_.end() && it->second.size() == 1) return object.name();
    std::string path;
    for (const GameObject* step = &object; step != nullptr; step = step->parent()) {
        const auto& siblings = step->parent() != nullptr ? step->parent()->children() : roots_;
        path = path.empty() ? pathStep(*step, siblings) : pathStep(*step, siblings) + "/" + path;
    }
    return path;
}

std::vector<GameObject*> Scene::objects() const { return live_; }

const std::string& Scene::setting(const std::string& name) const {
    const auto it = settings_.find(name);
    // failStep must not return here, because the next line would then read through the end
    // iterator.
    if (it == settings_.end()) failStep("the scene has no setting \"" + name + "\"");
    return it->second;
}

// Asked again before each call of a pass, so a component that an earlier callback disabled or
// deactivated is skipped in that same pass.
bool Scene::isCallable(const Component& component) const {
    const GameObject& object = *component.object_;
    return component.started_ && component.enabled_ && object.activeInHierarchy_ &&
           !object.destroyed_;
}

// The place names type, callback and object, which is the key under which the engine logs a
// failure once. The component is not disabled and is called again next time.
void Scene::guarded(const Component& component, const char* callback,
                    const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        engine_->reportFailure(
            component.typeName() + "." + callback + " on \"" + component.gameObject().name() + "\"",
            e.what());
    }
}

void Scene::loadAndStartPending() {
    if (notStarted_.empty()) return;
    // Every waiting component of an active object is loaded before any of them starts, so a
    // start may rely on what another component set up when it was loaded.
    const std::vector<Component*> waiting = notStarted_;
    // The walk goes over a copy because a callback may add components, which would grow
    // notStarted_ under the loop. Those added wait for the next call.
    for (Component* component : waiting) {
        const GameObject& object = *component->object_;
        if (object.destroyed_ || !object.activeInHierarchy_ || component->loaded_) continue;
        // Set before the call, so a component whose loaded throws is not loaded a second time; it
        // can still be started.
        component->loaded_ = true;
        guarded(*component, "loaded", [component] { component->loaded(); });
    }
    for (Component* component : waiting) {
        const GameObject& object = *component->object_;
        // An object that became active after the first pass went by has components not yet loaded;
        // they are left for the next call, keeping loaded ahead of start.
        if (object.destroyed_ || !object.activeInHierarchy_ || !component->loaded_) continue;
        // A disabled component has been loaded by now but stays in the waiting list, and starts in
        // the first call that finds it enabled.
        if (!component->enabled_ || component->started_) continue;
        component->started_ = true;
        guarded(*component, "start", [component] { component->start(); });
    }
    notStarted_.erase(
        std::remove_if(notStarted_.begin(), notStarted_.end(),
                       [](const Component* c) { return c->started_ || c->object_->destroyed_; }),
        notStarted_.end());
}

void Scene::runFixedUpdates() {
    // The index and the size read afresh each round keep the loop valid when a callback adds
    // components. Such newcomers are reached but not called, as they have not started.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i];
        if (isCallable(*component)) {
            guarded(*component, "fixedUpdate", [component] { component->fixedUpdate(); });
        }
    }
}

// Calls components in the order they were added, by index for the same reason as in
// runFixedUpdates.
void Scene::runUpdates() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i];
        if (isCallable(*component)) {
            guarded(*component, "update", [component] { component->update(); });
        }
    }
}

void Scene::runLateUpdates() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i];
        if (isCallable(*component)) {
            guarded(*component, "lateUpdate", [component] { component->lateUpdate(); });
        }
    }
}

void Scene::runDueSequences(double now) {
    sequences_.runDue(now,
                      [this](const void* owner, const std::string& kind, Sequences::Steps& steps) {
                          try {
                              steps();
                          } catch (const std::exception& e) {
                              std::string place = "sequence " + kind;
                              // The owner is only compared by address and never read through, so
                              // it need not be a component. With no match, the place stays
                              // "sequence" and the kind.
                              for (const Component* component : components_) {
                                  if (component == owner) {
                                      place = component->typeName() + "." + kind + " on \"" +
                                              component->gameObject().name() + "\"";
                                      break;
                                  }
                              }
                              engine_->reportFailure(place, e.what());
                          }
                      });
}

void Scene::removeDestroyed() {
    while (!toDestroy_.empty()) {
        // Taking the queue and leaving it empty gives anything queued meanwhile a round of its
        // own.
        std::vector<GameObject*> batch = std::exchange(toDestroy_, {});
        std::vector<GameObject*> gone;
        for (GameObject* object : batch) {
            // The object and everything under it.
            std::vector<GameObject*> stack{object};
            while (!stack.empty()) {
                GameObject* next = stack.back();
                stack.pop_back();
                // When both a parent and its child were queued, the second visit stops here, so
                // each object enters gone once.
                if (next->destroyed_) continue;
                next->destroyed_ = true;
                next->activeInHierarchy_ = false;
                gone.push_back(next);
                for (GameObject* child : next->children_) stack.push_back(child);
            }
            // Only a surviving parent has to forget the object. Links inside the removed tree are
            // left as they are.
            if (object->parent_ != nullptr && !object->parent_->destroyed_) {
                eraseValue(object->parent_->children_, object);
            }
        }
        for (GameObject* object : gone) {
            eraseValue(live_, object);
            eraseValue(roots_, object);
            // Relies on the index following each change of name and tag, which onRenamed and
            // onRetagged see to.
            eraseValue(byName_[object->name()], object);
            eraseValue(byTag_[object->tag()], object);
            eraseValue(kept_, object);
            for (const auto& component : object->components()) {
                // Without this a waiting sequence could still run steps for a component that has
                // been removed.
                sequences_.dropOwner(component.get());
            }
        }
        const auto isGone = [](const Component* c) { return c->object_->destroyed_; };
        components_.erase(std::remove_if(components_.begin(), components_.end(), isGone),
                          components_.end());
        notStarted_.erase(std::remove_if(notStarted_.begin(), notStarted_.end(), isGone),
                          notStarted_.end());
    }
}

void Scene::keepAcrossLoads(GameObject& object) {
    if (!isKeptAcrossLoads(object)) kept_.push_back(&object);
}

// Tells of the object's own mark only; one that would travel because its parent is marked gives
// false.
bool Scene::isKeptAcrossLoads(const GameObject& object) const {
    return std::find(kept_.begin(), kept_.end(), &object) != kept_.end();
}

namespace {

using ObjectSet = std::set<const GameObject*>;

// A reference field's value with every name of an object outside `moving` replaced by null;
// `changed` tells whether there was any. Values of other kinds come back as they are.
Json withoutStaying(const Json& value, std::string_view kind, const Scene& scene,
                    const ObjectSet& moving, bool& changed) {
    // The name is looked up in the old scene. One that resolves to nothing gives null, which is
    // not in the moving set, so it counts as staying behind too.
    const auto staysBehind = [&](const Json& name) {
        return name.is_string() && moving.count(scene.resolve(name.get<std::string>())) == 0;
    };
    if (kind == "object" || kind.rfind("component", 0) == 0) {
        if (!staysBehind(value)) return value;
        changed = true;
        return nullptr;
    }
    // A binding is dropped whole when its object stays behind, not just its "object" member.
    if (kind == "binding") {
        if (!value.is_object() || !staysBehind(value.value("object", Json()))) return value;
        changed = true;
        return nullptr;
    }
    constexpr std::string_view listOf = "list of ";
    if (kind.rfind(listOf, 0) == 0 && value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) {
            // The prefix is cut off and each item judged by the rest: "list of object" tests items
            // as "object". An unset item becomes null in its place, so the others keep their
            // positions.
            out.push_back(withoutStaying(item, kind.substr(listOf.size()), scene, moving, changed));
        }
        return out;
    }
    return value;
}

}  // namespace

// The order of the stages matters: choose the tops, gather their trees, unset references by name,
// detach, and only then move ownership and indexes.
void Scene::handOverKept(Scene& next) {
    // The marked objects that move as the top of their own tree.
    std::vector<GameObject*> tops;
    for (GameObject* marked : kept_) {
        if (marked->destroyed_) continue;
        if (std::find(toDestroy_.begin(), toDestroy_.end(), marked) != toDestroy_.end()) continue;
        bool underMarked = false;
        for (const GameObject* up = marked->parent_; up != nullptr; up = up->parent_) {
            underMarked = underMarked || isKeptAcrossLoads(*up);
        }
        // A marked object below another marked one travels inside that tree; as a top of its own
        // it would also be listed as a root.
        if (!underMarked) tops.push_back(marked);
    }
    if (tops.empty()) return;

    ObjectSet moving;
    for (GameObject* top : tops) {
        std::vector<GameObject*> stack{top};
        while (!stack.empty()) {
            GameObject* next = stack.back();
            stack.pop_back();
            if (next->destroyed_) continue;
            // Children come along whether marked or not, so the set holds whole trees.
            moving.insert(next);
            for (GameObject* child : next->children_) stack.push_back(child);
        }
    }
    const auto isMoving = [&moving](const GameObject* object) { return moving.count(object) != 0; };

    // References to objects that end with this scene would dangle: unset them while both ends
    // are still here to be named.
    for (Component* component : components_) {
        if (!isMoving(component->object_)) continue;
        for (const Field& field : component->type().fields) {
            bool changed = false;
            const Json value = field.read(*component);
            const Json kept = withoutStaying(value, field.kind, *this, moving, changed);
            // Fields that lose nothing are not written back, which spares them any effect of a
            // write.
            if (!changed) continue;
            try {
                field.write(*component, kept, FieldContext{*this});
            } catch (const std::exception& e) {
                engine_->reportFailure(component->typeName() + "." + field.name + " on \"" +
                                           component->object_->name() + "\"",
                                       std::string("cannot unset a reference: ") + e.what());
            }
        }
    }

    for (GameObject* top : tops) {
        // A marked object may hang below one that stays. It is detached while it still belongs to
        // this scene, before the root lists are sorted out.
        if (top->parent_ != nullptr && !isMoving(top->parent_)) top->setParent(nullptr, true);
    }

    // Ownership, indexes and component lists, in creation order.
    for (auto& owned : owned_) {
        // Only the owning pointer moves, not the object, so the raw pointers in the other lists
        // stay good. The emptied slots are cleared out after the loop.
        if (owned && isMoving(owned.get())) next.owned_.push_back(std::move(owned));
    }
    owned_.erase(std::remove(owned_.begin(), owned_.end(), nullptr), owned_.end());
    for (GameObject* object : live_) {
        if (!isMoving(object)) continue;
        object->scene_ = &next;
        next.live_.push_back(object);
        next.byName_[object->name()].push_back(object);
        next.byTag_[object->tag()].push_back(object);
        eraseValue(byName_[object->name()], object);
        eraseValue(byTag_[object->tag()], object);
        // Waiting sequences do not travel: those owned by a moving object, and below by its
        // components, end here.
        sequences_.dropOwner(object);
    }
    live_.erase(std::remove_if(live_.begin(), live_.end(), isMoving), live_.end());
    roots_.erase(std::remove_if(roots_.begin(), roots_.end(), isMoving), roots_.end());
    next.roots_.insert(next.roots_.end(), tops.begin(), tops.end());
    const auto componentMoves = [&](const Component* c) { return isMoving(c->object_); };
    for (Component* component : components_) {
        if (!componentMoves(component)) continue;
        next.components_.push_back(component);
        sequences_.dropOwner(component);
    }
    // Components still waiting are loaded or started in the next scene; those already started are
    // not started again.
    for (Component* component : notStarted_) {
        if (componentMoves(component)) next.notStarted_.push_back(component);
    }
    components_.erase(std::remove_if(components_.begin(), components_.end(), componentMoves),
                      components_.end());
    notStarted_.erase(std::remove_if(notStarted_.begin(), notStarted_.end(), componentMoves),
                      notStarted_.end());
    // The marks go along too, so the objects also survive the scene change after this one.
    for (GameObject* marked : kept_) {
        if (isMoving(marked)) next.kept_.push_back(marked);
    }
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), isMoving), kept_.end());
}

// Expects the new name to be set already. A destroyed object has left the index and must not be
// put back; a live one goes to the end of its new name's list, behind earlier holders.
void Scene::onRenamed(GameObject& object, const std::string& oldName) {
    if (object.destroyed()) return;
    eraseValue(byName_[oldName], &object);
    byName_[object.name()].push_back(&object);
}

void Scene::onRetagged(GameObject& object, const std::string& oldTag) {
    if (object.destroyed()) return;
    eraseValue(byTag_[oldTag], &object);
    byTag_[object.tag()].push_back(&object);
}

}  // namespace rb
