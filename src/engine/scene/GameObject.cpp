/*
 * Keeps an object's local transform, its parent and child links, and a cached active flag. World
 * values are worked out on each request by walking up the parents, so an ancestor can move with
 * nothing to invalidate, and world setters convert to local space before storing. The active flag
 * goes the other way: it is pushed down the subtree when a switch or a parent changes. Name and
 * tag changes are passed on to the scene, which files objects under both.
 */
#include "scene/GameObject.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "scene/Component.h"
#include "scene/Scene.h"

namespace rb {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    std::string old = std::exchange(name_, std::move(name));
    // The scene needs the old name to find the entry to remove and reads the new one from the
    // object, so name_ must change first.
    scene_->onRenamed(*this, old);
}

void GameObject::setTag(std::string tag) {
    std::string old = std::exchange(tag_, std::move(tag));
    scene_->onRetagged(*this, old);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::refreshActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (GameObject* child : children_) child->refreshActiveInHierarchy(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    // Both are read before the links change, because they are computed through parent_.
    const Vec3 worldPosition = position();
    const Quat worldRotation = rotation();
    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_ != nullptr) parent_->children_.push_back(this);
    if (keepWorldPose) {
        setPosition(worldPosition);
        setRotation(worldRotation);
    }
    refreshActiveInHierarchy(parent_ == nullptr || parent_->activeInHierarchy_);
}

Mat4 GameObject::localToWorld() const {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition) * glm::mat4_cast(localRotation) *
                 glm::scale(Mat4(1.0f), localScale);
    return parent_ != nullptr ? parent_->localToWorld() * local : local;
}

Vec3 GameObject::position() const {
    if (parent_ == nullptr) return localPosition;
    return Vec3(parent_->localToWorld() * Vec4(localPosition, 1.0f));
}

void GameObject::setPosition(const Vec3& world) {
    if (parent_ == nullptr) {
        localPosition = world;
    } else {
        // Needs a parent matrix that can be inverted, so no zero scale above this object.
        localPosition = Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1.0f));
    }
}

Quat GameObject::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation : localRotation;
}

void GameObject::setRotation(const Quat& world) {
    localRotation = parent_ != nullptr ? glm::inverse(parent_->rotation()) * world : world;
    localRotation = glm::normalize(localRotation);
}

Vec3 GameObject::lossyScale() const {
    return parent_ != nullptr ? parent_->lossyScale() * localScale : localScale;
}

void GameObject::rotateLocal(const Vec3& eulerDeg) {
    // The turn multiplies on the right to act about the object's own axes; rotateAround() puts it
    // on the left to act about world axes.
    localRotation = glm::normalize(localRotation * quatFromEuler(eulerDeg));
}

void GameObject::rotateAround(const Vec3& point, const Vec3& axis, float angleDeg) {
    const Quat turn = quatFromAxisAngle(axis, angleDeg);
    // With point (1,0,0), an object at (3,0,0) and half a turn about Y, the offset (2,0,0) becomes
    // (-2,0,0) and the object lands at (-1,0,0).
    setPosition(point + turn * (position() - point));
    setRotation(turn * rotation());
}

void GameObject::lookAt(const Vec3& point, const Vec3& up) {
    setRotation(quatLookRotation(point - position(), up));
}

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    components_.push_back(std::move(component));
    return *components_.back();
}

Component* GameObject::componentNamed(std::string_view typeName) const {
    for (const auto& component : components_) {
        if (component->typeName() == typeName) return component.get();
    }
    return nullptr;
}

}  // namespace rb
