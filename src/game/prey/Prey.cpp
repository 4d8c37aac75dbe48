#include "prey/Prey.h"

#include "ai/PreyAgent.h"
#include "audio/AudioSource.h"
#include "base/Log.h"
#include "hub/Engine.h"
#include "physics/Collider.h"
#include "scene/Binding.h"
#include "scene/ComponentRegistry.h"

namespace rb {
namespace {

AudioSource& crying(Engine& engine) {
    return needComponent<AudioSource>(engine.needObject("SoundOBJCrying"), "AudioSource");
}

}  // namespace

void Prey::start() {
    caughtFlag(*kind_) = false;
    if (kind_->cries) agent_ = gameObject().getComponentInChildren<PreyAgent>();
}

void Prey::update() {
    if (!kind_->cries) return;
    if (agent_ == nullptr) failStep("the human has no agent");
    if (!agent_->memoryBool("isrun")) return;
    // A running human cries during play and is silent while the game is paused or over.
    crying(engine()).mute = *cryingMuted_;
}

void Prey::onTriggerEnter(Collider& other) {
    GameObject& self = gameObject();
    if (kind_->needsEnemyTag && !self.compareTag("Enemy")) return;
    if (!other.gameObject().compareTag("Player")) return;
    Engine& e = engine();
    e.destroy(self);  // gone at the end of the frame; the steps below still run
    if (kind_->cries) crying(e).mute = true;
    caughtFlag(*kind_) = true;
    // The level controller sits on the interface camera and counts the catch; it is called by
    // name, as a button would call it.
    const Binding countCatch{&e.needObject(scene().setting("interfaceCamera")), "GamePlay",
                             "EnemyDeadDecrement"};
    countCatch.invoke();
    engineLog().game(" Enemy Caught");
}

void registerPrey(ComponentRegistry& registry, const bool& cryingMuted) {
    for (const PreyKind& kind : kPreyKinds) {
        registry.add<Prey>(
            kind.typeName,
            [&kind, &cryingMuted] { return std::make_unique<Prey>(kind, cryingMuted); },
            [&kind](Describe<Prey>& d) { d.staticField(kind.caughtFlag, &caughtFlag(kind)); });
    }
}

}  // namespace rb
