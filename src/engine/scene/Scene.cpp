/*
 * Owns the objects and keeps several lists and tables over them, which creation, renaming and
 * removal must change together. The frame phases walk the component list and call components
 * through guarded(), so a standard exception ends one call and not the frame. Removal is delayed:
 * destroy() only queues, and removeDestroyed() later marks whole subtrees and takes them out of
 * the lists, while owned_ keeps their memory so that old pointers can still be read. Names and
 * paths are resolved to objects here and written back in the same form, and the live state can be
 * fed to a digest.
 */
#include "scene/Scene.h"

#include <algorithm>
#include <exception>

#include "base/StateDigest.h"
#include "base/StepFailure.h"
#include "scene/Component.h"
#include "scene/ComponentType.h"
#include "scene/Fields.h"
#include "scene/World.h"

namespace rb {
namespace {

// Keeps the order of the rest, which lookups and the digest depend on; a list without the object
// is left unchanged.
void eraseValue(std::vector<GameObject*>& list, const GameObject* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

}  // namespace

Scene::Scene(World& world, int index, std::string file)
    : world_(&world), index_(index), file_(std::move(file)) {}

Scene::~Scene() = default;

GameObject& Scene::createObject(std::string name, GameObject* parent) {
    owned_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& object = *owned_.back();
    live_.push_back(&object);
    byName_[object.name()].push_back(&object);
    byTag_[object.tag()].push_back(&object);
    if (parent != nullptr) {
        // A child is not listed in roots_; setParent() also gives it the parent's active state, so
        // an object made under an inactive parent starts inactive.
        object.setParent(parent);
    } else {
        roots_.push_back(&object);
    }
    return object;
}

Component& Scene::addComponent(GameObject& object, std::unique_ptr<Component> component,
                               const ComponentType& type) {
    // The back pointers are set before the component enters any list, since the frame phases and
    // the removal code read object_ without a null check.
    component->object_ = &object;
    component->type_ = &type;
    Component& added = object.addComponent(std::move(component));
    components_.push_back(&added);
    notStarted_.push_back(&added);
    // Only types already asked about have a list to extend; a type asked about later is filled
    // from components_ by componentsMatching().
    for (TypeList& list : byType_) {
        if (list.isOfType(added)) list.components.push_back(&added);
    }
    return added;
}

const std::vector<Component*>& Scene::componentsMatching(const std::type_info& type,
                                                         bool (*isOfType)(const Component&)) const {
    for (const TypeList& list : byType_) {
        if (*list.type == type) return list.components;
    }
    // Adding a list may move the others, so a reference returned earlier can go stale when a new
    // type is asked about. componentsOfType() copies the list at once for its caller.
    TypeList& list = byType_.emplace_back(TypeList{&type, isOfType, {}});
    for (Component* component : components_) {
        if (isOfType(*component)) list.components.push_back(component);
    }
    return list.components;
}

void Scene::destroy(GameObject& object) {
    if (object.destroyed_) return;
    // Queuing has no other effect: the object stays active and findable until removeDestroyed()
    // runs, and a second request for it is dropped.
    if (std::find(toDestroy_.begin(), toDestroy_.end(), &object) == toDestroy_.end()) {
        toDestroy_.push_back(&object);
    }
}

GameObject* Scene::find(std::string_view name) const {
    const auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return nullptr;
    // The list may be empty, because renaming and removal leave the table entry behind, and
    // inactive objects of the same name are passed over.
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
    std::size_t wanted = 0;
    std::string_view name = part;
    if (!part.empty() && part.back() == ']') {
        const std::size_t open = part.rfind('[');
        if (open != std::string_view::npos) {
            wanted = 0;
            // For "Boat[12]" the size is 8 and the bracket is at 4, so two characters are read and
            // wanted goes 1, then 12. Empty brackets mean 0, and anything but a digit makes the
            // step match nothing. A closing bracket without an opening one stays part of the name.
            for (const char c : part.substr(open + 1, part.size() - open - 2)) {
                if (c < '0' || c > '9') return nullptr;
                wanted = wanted * 10 + static_cast<std::size_t>(c - '0');
            }
            name = part.substr(0, open);
        }
    }
    for (GameObject* candidate : siblings) {
        // The count drops only when the name matches, because && stops before it otherwise. For
        // "Boat[1]" the first Boat lowers wanted from 1 to 0 and the second is returned.
        if (candidate->name() == name && wanted-- == 0) return candidate;
    }
    return nullptr;
}

// The reverse of childNamed(): the index is added only where siblings share the name. Among Boat,
// Dock, Boat, the last one gives "Boat[1]" and the first "Boat[0]".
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

GameObject* Scene::resolve(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') == std::string_view::npos &&
        nameOrPath.find('[') == std::string_view::npos) {
        const auto it = byName_.find(std::string(nameOrPath));
        // A plain name can match at any depth, and the earliest entry filed under it wins, active
        // or not.
        return it == byName_.end() || it->second.empty() ? nullptr : it->second.front();
    }
    const std::vector<GameObject*>* level = &roots_;
    GameObject* found = nullptr;
    std::size_t begin = 0;
    // Each pass goes one level down. For "A/B" the parts are taken at 0 and 2, then begin becomes
    // 4, past the size of 3, and the loop ends. A trailing slash leaves one more pass, which looks
    // for a child with an empty name.
    while (begin <= nameOrPath.size()) {
        const std::size_t end = std::min(nameOrPath.find('/', begin), nameOrPath.size());
        found = childNamed(*level, nameOrPath.substr(begin, end - begin));
        if (found == nullptr) return nullptr;
        level = &found->children();
        begin = end + 1;
    }
    return found;
}

std::string Scene::referenceName(const GameObject& object) const {
    const auto it = byName_.find(object.name());
    // A name held by one live object is enough by itself; otherwise the path is built from the
    // object upwards, each parent's step going in front.
    if (it != byName_.end() && it->second.size() == 1) return object.name();
    std::string path;
    for (const GameObject* step = &object; step != nullptr; step = step->parent()) {
        const auto& siblings = step->parent() != nullptr ? step->parent()->children() : roots_;
        path = path.empty() ? pathStep(*step, siblings) : pathStep(*step, siblings) + "/" + path;
    }
    return path;
}

// Returns a copy, so a caller may create objects while walking it.
std::vector<GameObject*> Scene::objects() const { return live_; }

const std::string& Scene::setting(const std::string& name) const {
    const auto it = settings_.find(name);
    if (it == settings_.end()) failStep("the scene has no setting \"" + name + "\"");
    return it->second;
}

bool Scene::isCallable(const Component& component) const {
    const GameObject& object = *component.object_;
    // Asked right before each call, so a component switched off by an earlier callback in the same
    // phase is already skipped.
    return component.started_ && component.enabled_ && object.activeInHierarchy_ &&
           !object.destroyed_;
}

void Scene::guarded(const Component& component, const char* callback,
                    const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        world_->reportFailure(
            component.typeName() + "." + callback + " on \"" + component.gameObject().name() + "\"",
            e.what());
    }
}

void Scene::loadAndStartPending() {
    if (notStarted_.empty()) return;
    // Every waiting component of an active object is loaded before any of them starts, so a
    // start may rely on what another component set up when it was loaded.
    const std::vector<Component*> waiting = notStarted_;
    // The walk uses a copy because loaded() may add components and so grow notStarted_. Those
    // newcomers wait for the next call.
    for (Component* component : waiting) {
        const GameObject& object = *component->object_;
        if (object.destroyed_ || !object.activeInHierarchy_ || component->loaded_) continue;
        // Set before the call, so a loaded() that fails is not tried again; the component can
        // still go on to start.
        component->loaded_ = true;
        guarded(*component, "loaded", [component] { component->loaded(); });
    }
    for (Component* component : waiting) {
        const GameObject& object = *component->object_;
        // Checked again, since a loaded() call may have switched objects or components off. A
        // disabled component is loaded but stays in notStarted_ until it is enabled.
        if (object.destroyed_ || !object.activeInHierarchy_ || !component->loaded_) continue;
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
    // Walks by index because a callback may add components and make the vector reallocate, which
    // would break iterators. A component added during the walk is reached too, but isCallable()
    // turns it away until it has started.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* component = components_[i];
        if (isCallable(*component)) {
            guarded(*component, "fixedUpdate", [component] { component->fixedUpdate(); });
        }
    }
}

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
                              // The owner is only an untyped address, so it is compared with the
                              // live components to find a readable name; without a match the
                              // report names just the sequence kind.
                              for (const Component* component : components_) {
                                  if (component == owner) {
                                      place = component->typeName() + "." + kind + " on \"" +
                                              component->gameObject().name() + "\"";
                                      break;
                                  }
                              }
                              world_->reportFailure(place, e.what());
                          }
                      });
}

void Scene::removeDestroyed() {
    while (!toDestroy_.empty()) {
        // Takes the whole queue at once, so that an object queued meanwhile would land in the
        // emptied list and be handled by another round.
        std::vector<GameObject*> batch = std::exchange(toDestroy_, {});
        std::vector<GameObject*> gone;
        for (GameObject* object : batch) {
            // The object and everything under it.
            std::vector<GameObject*> stack{object};
            while (!stack.empty()) {
                GameObject* next = stack.back();
                stack.pop_back();
                // An object can be queued along with its own ancestor; the mark makes sure it
                // enters gone just once.
                if (next->destroyed_) continue;
                next->destroyed_ = true;
                next->activeInHierarchy_ = false;
                gone.push_back(next);
                for (GameObject* child : next->children_) stack.push_back(child);
            }
            // Only the top of a removed subtree has to leave a surviving parent. Links inside the
            // subtree are kept.
            if (object->parent_ != nullptr && !object->parent_->destroyed_) {
                eraseValue(object->parent_->children_, object);
            }
        }
        for (GameObject* object : gone) {
            eraseValue(live_, object);
            eraseValue(roots_, object);
            eraseValue(byName_[object->name()], object);
            eraseValue(byTag_[object->tag()], object);
            eraseValue(kept_, object);
            for (const auto& component : object->components()) {
                // Ends the component's delayed sequences, which would otherwise still run for a
                // removed owner.
                sequences_.dropOwner(component.get());
            }
        }
        // Relies on the marks set above, so the component lists can be filtered only after the
        // whole batch has been walked.
        const auto isGone = [](const Component* c) { return c->object_->destroyed_; };
        components_.erase(std::remove_if(components_.begin(), components_.end(), isGone),
                          components_.end());
        for (TypeList& list : byType_) {
            std::erase_if(list.components, isGone);
        }
        notStarted_.erase(std::remove_if(notStarted_.begin(), notStarted_.end(), isGone),
                          notStarted_.end());
    }
}

void Scene::onRenamed(GameObject& object, const std::string& oldName) {
    // A destroyed object has already left the tables, and filing it again would let lookups return
    // it.
    if (object.destroyed()) return;
    eraseValue(byName_[oldName], &object);
    // The object joins the end of its new list, so after a rename it comes behind objects already
    // holding that name, even younger ones.
    byName_[object.name()].push_back(&object);
}

void Scene::onRetagged(GameObject& object, const std::string& oldTag) {
    if (object.destroyed()) return;
    eraseValue(byTag_[oldTag], &object);
    byTag_[object.tag()].push_back(&object);
}

void digestObject(const GameObject& object, StateDigest& digest) {
    digest.add(object.name());
    digest.add(object.tag());
    digest.add(object.activeSelf());
    // A root adds an empty string in place of a parent name, so each object adds the same number
    // of leading values.
    digest.add(object.parent() != nullptr ? std::string_view(object.parent()->name())
                                          : std::string_view());
    digest.add(object.localPosition);
    digest.add(object.localRotation);
    digest.add(object.localScale);
    for (const auto& component : object.components()) {
        digest.add(component->typeName());
        digest.add(component->enabled());
        for (const Field& field : component->type().fields) field.digest(*component, digest);
    }
}

void digestScene(const Scene& scene, StateDigest& digest) {
    std::uint64_t count = 0;
    for (const GameObject* object : scene.objects()) {
        if (object->compareTag(kOutsideTheRunTag)) continue;
        digestObject(*object, digest);
        ++count;
    }
    // Counts only the objects digested, so the skipped ones leave no trace in the result.
    digest.add(count);
}

}  // namespace rb
