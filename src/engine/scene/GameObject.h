// A scene object: a name, a tag, an active flag, a place in the hierarchy, a transform and the
// components that give it behaviour. Objects belong to their scene; a destroyed object stays in
// memory, detached and marked, until its scene ends, so references to it simply read as gone.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "base/Math.h"
#include "scene/Component.h"

namespace rb {

class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    // The object's own switch, and whether it and all its parents are switched on.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    bool destroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents the object; keepWorldPose keeps where it stands in the world.
    void setParent(GameObject* parent, bool keepWorldPose = false);

    // Transform, local to the parent.
    Vec3 localPosition{0.0f};
    Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale{1.0f};

    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation); }
    void setLocalEulerAngles(const Vec3& eulerDeg) { localRotation = quatFromEuler(eulerDeg); }

    // Transform in the world.
    Mat4 localToWorld() const;
    Vec3 position() const;
    void setPosition(const Vec3& world);
    Quat rotation() const;
    void setRotation(const Quat& world);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& eulerDeg) { setRotation(quatFromEuler(eulerDeg)); }
    Vec3 lossyScale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    // Turns about the object's own axes by Euler angles in degrees.
    void rotateLocal(const Vec3& eulerDeg);
    // Turns position and orientation together about an axis through a world point.
    void rotateAround(const Vec3& point, const Vec3& axis, float angleDeg);
    // Faces a world point, keeping `up` up.
    void lookAt(const Vec3& point, const Vec3& up = kUp);

    // Components.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* getComponent() const;
    // Searches this object first, then its children depth first, active or not.
    template <class T>
    T* getComponentInChildren() const;
    Component* componentNamed(std::string_view typeName) const;

private:
    friend class Scene;
    void refreshActiveInHierarchy(bool parentActive);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

namespace detail {

// Whether a component is a T, the answer of one dynamic_cast kept for each class of component
// met: a cast that fails compares type names all the way up the classes, and the interface asks
// each of its objects for half a dozen types on every frame. Keyed by the address of the class's
// type_info; a second address for one class (code loaded apart) only adds an entry.
template <class T>
bool isKindOf(const Component& component) {
    struct Known {
        const std::type_info* of = nullptr;
        bool is = false;
    };
    thread_local std::array<Known, 64> known{};
    const std::type_info* const of = &typeid(component);
    std::size_t slot = (reinterpret_cast<std::uintptr_t>(of) >> 4) % known.size();
    for (std::size_t probe = 0; probe < known.size(); ++probe) {
        Known& entry = known[slot];
        if (entry.of == of) return entry.is;
        if (entry.of == nullptr) {
            entry = Known{of, dynamic_cast<const T*>(&component) != nullptr};
            return entry.is;
        }
        slot = (slot + 1) % known.size();
    }
    return dynamic_cast<const T*>(&component) != nullptr;  // more classes than places
}

}  // namespace detail

template <class T>
T* GameObject::getComponent() const {
    for (const auto& component : components_) {
        if (detail::isKindOf<T>(*component)) return static_cast<T*>(component.get());
    }
    return nullptr;
}

template <class T>
T* GameObject::getComponentInChildren() const {
    if (T* own = getComponent<T>()) return own;
    for (const GameObject* child : children_) {
        if (T* found = child->getComponentInChildren<T>()) return found;
    }
    return nullptr;
}

}  // namespace rb
