/*
 * Gives a component its way to the scene and world through its owning object, and passes delayed
 * sequences to the world with the component as their owner. The object pointer must be set before
 * these calls, as it is followed unchecked.
 */
#include "scene/Component.h"

#include "scene/Fields.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {

Scene& Component::scene() const { return object_->scene(); }

World& Component::world() const { return object_->scene().world(); }

const std::string& Component::typeName() const {
    static const std::string unnamed = "Component";
    return type_ != nullptr ? type_->name : unnamed;
}

void Component::startSequence(std::string_view kind, double waitSeconds,
                              std::function<void()> steps) {
    world().startSequence(this, kind, waitSeconds, std::move(steps));
}

void Component::startSequenceIfIdle(std::string_view kind, double waitSeconds,
                                    std::function<void()> steps) {
    // While one is waiting the new steps are dropped, not queued behind it.
    if (world().isSequenceWaiting(this, kind)) return;
    world().startSequence(this, kind, waitSeconds, std::move(steps));
}

}  // namespace rb
