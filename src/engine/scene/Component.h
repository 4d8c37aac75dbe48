// A behaviour attached to a scene object. The engine calls it at fixed points of the frame:
// loaded (once, when its object is first active), started (once, before its first per-frame
// update), the per-frame update, the physics step, the after-update step and contacts. A
// component on an inactive object, or a disabled one, gets no per-frame calls.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/Assert.h"

namespace rb {

class Collider;
class ComponentType;
class Engine;
class GameObject;
class Scene;
class World;

class Component {
public:
    virtual ~Component() = default;

    GameObject& gameObject() const {
        RB_ASSERT(object_ != nullptr, "a component used before its scene gave it an object");
        return *object_;
    }
    Scene& scene() const;
    // What the running game shares with every component: game time, input, the random source,
    // assets, services, physics, the interface (scene/World.h). The engine's own components
    // read it here.
    World& world() const;
    // The same World as the frame hub, which also changes scenes (hub/Engine.h): how the
    // game's components reach everything. Defined with the hub, above the scene model.
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool started() const { return started_; }

    // The name the component type is registered under ("GamePlay", "Joystick", ...).
    const std::string& typeName() const;
    const ComponentType& type() const { return *type_; }

    // Lifecycle, overridden by the behaviours that need them.
    virtual void loaded() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(Collider& /*other*/) {}

protected:
    // Starts a delayed sequence of this component: after waitSeconds of game time its steps
    // run once. A request equal to one already waiting (same kind, due at the same moment) is
    // merged with it, so standing game time cannot pile up copies.
    void startSequence(std::string_view kind, double waitSeconds, std::function<void()> steps);
    // Starts the sequence only while none of its kind from this component is waiting.
    void startSequenceIfIdle(std::string_view kind, double waitSeconds,
                             std::function<void()> steps);

private:
    friend class Scene;
    GameObject* object_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool loaded_ = false;
    bool started_ = false;
};

}  // namespace rb
