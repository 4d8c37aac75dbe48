// A prey of the level, of one of the kinds of rules/PreyKinds: a human, a sheep or a zebra
// that its agent moves about, or a boat passenger shown in the water once its boat is rammed.
// Any object tagged "Player" that touches it catches it: the prey is removed, raises the caught
// flag of its kind and has the level controller count the catch. A running human also keeps
// the crying sound in step with the level's pause.
//
// One class serves every kind: registerPrey() registers it once per row of the table, under
// the kind's own name and with the kind's caught flag as its one field.
#pragma once

#include "rules/PreyKinds.h"
#include "scene/Component.h"

namespace rb {

class ComponentRegistry;
class PreyAgent;

class Prey : public Component {
public:
    // `cryingMuted` is the level's flag for a muted crying (the level is paused or over).
    Prey(const PreyKind& kind, const bool& cryingMuted)
        : kind_(&kind), cryingMuted_(&cryingMuted) {}

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

private:
    const PreyKind* kind_;
    const bool* cryingMuted_;
    PreyAgent* agent_ = nullptr;
};

// Every kind of prey as a component type of its own name.
void registerPrey(ComponentRegistry& registry, const bool& cryingMuted);

}  // namespace rb
