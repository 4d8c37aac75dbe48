/*
 * Gives a component access to its scene and engine through the object that holds it, and starts
 * its delayed steps. The component passes itself as the sequence's owner, so waiting sequences are
 * told apart by component and kind.
 */
#include "core/Component.h"

#include "core/Engine.h"
#include "core/Fields.h"
#include "core/GameObject.h"
#include "core/Scene.h"

namespace rb {

Scene& Component::scene() const { return object_->scene(); }

Engine& Component::engine() const { return object_->scene().engine(); }

const std::string& Component::typeName() const {
    static const std::string unnamed = "Component";
    return type_ != nullptr ? type_->name : unnamed;
}

void Component::startSequence(std::string_view kind, double waitSeconds,
                              std::function<void()> steps) {
    engine().startSequence(this, kind, waitSeconds, std::move(steps));
}

void Component::startSequenceIfIdle(std::string_view kind, double waitSeconds,
                                    std::function<void()> steps) {
    // A second call while one waits is dropped; it does not restart the wait.
    if (engine().isSequenceWaiting(this, kind)) return;
    engine().startSequence(this, kind, waitSeconds, std::move(steps));
}

}  // namespace rb
