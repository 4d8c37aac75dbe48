// A loaded scene: its objects, the components on them, and the delayed sequences they started.
// Everything in a scene ends with it. Lookups by name or tag see active objects only, as the
// game expects (that is why its panels are hidden by alpha and never deactivated); a reference
// set in the scene file reaches an inactive object too.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "scene/GameObject.h"
#include "scene/Sequences.h"

namespace rb {

class Component;
class StateDigest;
class World;

class Scene {
public:
    Scene(World& world, int index, std::string file);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& world() const { return *world_; }
    int index() const { return index_; }
    const std::string& file() const { return file_; }

    // Objects.
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    Component& addComponent(GameObject& object, std::unique_ptr<Component> component,
                            const class ComponentType& type);
    // Marks an object and its children for removal at the end of the frame.
    void destroy(GameObject& object);

    // Marks an object to survive scene loads: when the next scene is installed the object and
    // everything under it move into that scene, still started, and stay marked there. A marked
    // object under a parent that stays behind leaves it, keeping its place in the world.
    void keepAcrossLoads(GameObject& object);
    bool isKeptAcrossLoads(const GameObject& object) const;
    // Called by the engine as `next` replaces this scene. The moved components' delayed
    // sequences end with this scene, and their references to objects that stay behind become
    // unset, since those objects end with it.
    void handOverKept(Scene& next);

    // Active objects only.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;

    // Any object, active or not: a name, or a path from the root ("Panels/Back") where names
    // repeat, with "[k]" picking the k-th of siblings that share a name ("Boat[1]/Hull"). This
    // is how scene references are resolved.
    GameObject* resolve(std::string_view nameOrPath) const;
    // The name by which resolve() finds `object` again.
    std::string referenceName(const GameObject& object) const;

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Every live object, in creation order.
    std::vector<GameObject*> objects() const;
    std::size_t objectCount() const { return live_.size(); }

    // Every live component, in creation order; for the engine's systems and tools.
    const std::vector<Component*>& components() const { return components_; }
    // The live components that are a T (or derive from one), in creation order. The interface
    // asks for its buttons, sticks and panels on every frame, so the scene keeps a list per
    // type asked for, brought up to date as components come and go.
    template <class T>
    std::vector<T*> componentsOfType() const;

    // Scene settings, such as the name of the object that carries the level controller.
    void setSetting(const std::string& name, std::string value) {
        settings_[name] = std::move(value);
    }
    // The setting's value; fails the step when the scene has no such setting.
    const std::string& setting(const std::string& name) const;
    const std::map<std::string, std::string>& settings() const { return settings_; }

    Sequences& sequences() { return sequences_; }
    const Sequences& sequences() const { return sequences_; }

    // Frame phases, called by the engine in the frame's order.
    void loadAndStartPending();
    void runFixedUpdates();
    void runUpdates();
    void runLateUpdates();
    void runDueSequences(double now);
    void removeDestroyed();

    // Calls into a component under the failure rule: a failed step is logged once for its
    // place and the frame goes on.
    void guarded(const Component& component, const char* callback,
                 const std::function<void()>& call);

    // Called by GameObject when its name or tag changes.
    void onRenamed(GameObject& object, const std::string& oldName);
    void onRetagged(GameObject& object, const std::string& oldTag);

private:
    bool isCallable(const Component& component) const;

    // One type's share of components_, in the same order.
    struct TypeList {
        const std::type_info* type;
        bool (*isOfType)(const Component&);
        std::vector<Component*> components;
    };
    const std::vector<Component*>& componentsMatching(const std::type_info& type,
                                                      bool (*isOfType)(const Component&)) const;

    World* world_;
    int index_;
    std::string file_;
    std::vector<std::unique_ptr<GameObject>> owned_;  // live and destroyed, until the scene ends
    std::vector<GameObject*> live_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> notStarted_;
    std::vector<GameObject*> toDestroy_;
    std::vector<GameObject*> kept_;
    std::unordered_map<std::string, std::vector<GameObject*>> byName_;
    std::unordered_map<std::string, std::vector<GameObject*>> byTag_;
    std::map<std::string, std::string> settings_;
    Sequences sequences_;
    mutable std::vector<TypeList> byType_;  // made on the first question about each type
};

// Objects with this tag show a run rather than take part in one (the ghost of a best run, the
// banner over a replay): what they do depends on which runs the player has kept, so they are
// left out of the digest.
inline constexpr const char* kOutsideTheRunTag = "Replay";

// The scene's share of the game's state digest (base/StateDigest.h): every live object in
// creation order but those tagged kOutsideTheRunTag, each with its name, tag, own switch,
// parent, local transform, and each component's type, switch and registered fields, in their
// order.
void digestScene(const Scene& scene, StateDigest& digest);
void digestObject(const GameObject& object, StateDigest& digest);

template <class T>
std::vector<T*> Scene::componentsOfType() const {
    const std::vector<Component*>& matching = componentsMatching(
        typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    std::vector<T*> out;
    out.reserve(matching.size());
    for (Component* component : matching) out.push_back(static_cast<T*>(component));
    return out;
}

}  // namespace rb
