/*
 * Reaches the scene and engine through the owning object, so a component must belong to one before
 * these calls or a sequence start.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace rb {

Scene& Component::scene() const { return object_->scene(); }

Engine& Component::engine() const { return object_->scene().engine(); }

const std::string& Component::typeName() const {
    // Static because the caller receives a reference to it.
    static const std::string unnamed = "Component";
    return type_ != nullptr ? type_->name : unnamed;
}

void Component::startSequence(std::string_view kind, double waitSeconds,
                              std::function<void()> steps) {
    engine().startSequence(this, kind, waitSeconds, std::move(steps));
}

// While this component still waits on the same `kind`, the new request is dropped and its steps
// are lost.
void Component::startSequenceIfIdle(std::string_view kind, double waitSeconds,
                                    std::function<void()> steps) {
    if (engine().isSequenceWaiting(this, kind)) return;
    engine().startSequence(this, kind, waitSeconds, std::move(steps));
}

}  // namespace rb
