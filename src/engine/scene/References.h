// References that a scene sets on a component: to an object, or to a component of a type on an
// object. Using a reference that is not set, or whose object has been destroyed, makes the
// current step fail (see StepFailure.h); testing it with `if (ref)` does not.
#pragma once

#include <string>

#include "base/StepFailure.h"
#include "scene/GameObject.h"

namespace rb {

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(GameObject* object) : object_(object) {}  // NOLINT: a reference is its object

    // The object, or null when unset or destroyed.
    GameObject* get() const {
        return object_ != nullptr && !object_->destroyed() ? object_ : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }

    GameObject& operator*() const { return need(); }
    GameObject* operator->() const { return &need(); }
    GameObject& need() const {
        GameObject* object = get();
        if (object == nullptr) {
            failStep(object_ == nullptr ? "a scene reference is not set"
                                        : "object \"" + object_->name() + "\" has been destroyed");
        }
        return *object;
    }

    // The stored pointer even when destroyed, for naming it.
    GameObject* raw() const { return object_; }

private:
    GameObject* object_ = nullptr;
};

// A component of type T on the referenced object (the first one there).
template <class T>
class ComponentRef {
public:
    ComponentRef() = default;
    explicit ComponentRef(ObjectRef object) : object_(object) {}

    const ObjectRef& objectRef() const { return object_; }
    T* get() const {
        GameObject* object = object_.get();
        return object != nullptr ? object->getComponent<T>() : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T& operator*() const { return need(); }
    T* operator->() const { return &need(); }
    T& need() const {
        T* component = object_.need().template getComponent<T>();
        if (component == nullptr) {
            failStep("object \"" + object_.need().name() + "\" has no such component");
        }
        return *component;
    }

private:
    ObjectRef object_;
};

// Looks a component up on an object, failing the step when it is not there.
template <class T>
T& needComponent(const GameObject& object, const char* typeName) {
    T* component = object.getComponent<T>();
    if (component == nullptr) {
        failStep("object \"" + object.name() + "\" has no " + typeName + " component");
    }
    return *component;
}

}  // namespace rb
