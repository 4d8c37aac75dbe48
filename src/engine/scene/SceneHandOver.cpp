// The scene's keep-across-loads hand-over: objects marked to survive a scene load move, with
// everything under them, into the next scene as it is installed. They keep their components'
// state and started flags; what ties them to the scene they leave (its delayed sequences, its
// parents, references to its objects) is cut here.
#include <algorithm>
#include <exception>
#include <set>

#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {

void Scene::keepAcrossLoads(GameObject& object) {
    if (!isKeptAcrossLoads(object)) kept_.push_back(&object);
}

bool Scene::isKeptAcrossLoads(const GameObject& object) const {
    return std::find(kept_.begin(), kept_.end(), &object) != kept_.end();
}

namespace {

void eraseValue(std::vector<GameObject*>& list, const GameObject* object) {
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
}

using ObjectSet = std::set<const GameObject*>;

// A reference field's value with every name of an object outside `moving` replaced by null;
// `changed` tells whether there was any. Values of other kinds come back as they are.
Json withoutStaying(const Json& value, std::string_view kind, const Scene& scene,
                    const ObjectSet& moving, bool& changed) {
    const auto staysBehind = [&](const Json& name) {
        return name.is_string() && !moving.contains(scene.resolve(name.get<std::string>()));
    };
    if (kind == "object" || kind.rfind("component", 0) == 0) {
        if (!staysBehind(value)) return value;
        changed = true;
        return nullptr;
    }
    if (kind == "binding") {
        if (!value.is_object() || !staysBehind(value.value("object", Json()))) return value;
        changed = true;
        return nullptr;
    }
    constexpr std::string_view listOf = "list of ";
    if (kind.rfind(listOf, 0) == 0 && value.is_array()) {
        Json out = Json::array();
        for (const Json& item : value) {
            out.push_back(withoutStaying(item, kind.substr(listOf.size()), scene, moving, changed));
        }
        return out;
    }
    return value;
}

}  // namespace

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
            moving.insert(next);
            for (GameObject* child : next->children_) stack.push_back(child);
        }
    }
    const auto isMoving = [&moving](const GameObject* object) { return moving.contains(object); };

    // References to objects that end with this scene would dangle: unset them while both ends
    // are still here to be named.
    for (Component* component : components_) {
        if (!isMoving(component->object_)) continue;
        for (const Field& field : component->type().fields) {
            bool changed = false;
            const Json value = field.read(*component);
            const Json kept = withoutStaying(value, field.kind, *this, moving, changed);
            if (!changed) continue;
            try {
                field.write(*component, kept, FieldContext{*this});
            } catch (const std::exception& e) {
                world_->reportFailure(component->typeName() + "." + field.name + " on \"" +
                                          component->object_->name() + "\"",
                                      std::string("cannot unset a reference: ") + e.what());
            }
        }
    }

    for (GameObject* top : tops) {
        if (top->parent_ != nullptr && !isMoving(top->parent_)) top->setParent(nullptr, true);
    }

    // Ownership, indexes and component lists, in creation order.
    for (auto& owned : owned_) {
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
    for (Component* component : notStarted_) {
        if (componentMoves(component)) next.notStarted_.push_back(component);
    }
    components_.erase(std::remove_if(components_.begin(), components_.end(), componentMoves),
                      components_.end());
    notStarted_.erase(std::remove_if(notStarted_.begin(), notStarted_.end(), componentMoves),
                      notStarted_.end());
    for (GameObject* marked : kept_) {
        if (isMoving(marked)) next.kept_.push_back(marked);
    }
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(), isMoving), kept_.end());
}

}  // namespace rb
