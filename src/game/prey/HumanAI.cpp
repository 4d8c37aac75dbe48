#include "prey/HumanAI.h"

#include "audio/AudioSource.h"
#include "hub/Engine.h"
#include "level/GamePlay.h"
#include "prey/PreyCatch.h"

namespace rb {

bool HumanAI::CaughtEnemy = false;

void HumanAI::start() {
    CaughtEnemy = false;
    agent = gameObject().getComponentInChildren<PreyAgent>();
}

void HumanAI::update() {
    if (agent == nullptr) failStep("the human has no agent");
    if (!agent->memoryBool("isrun")) return;
    // A running human cries during play and is silent while the game is paused or over.
    needComponent<AudioSource>(engine().needObject("SoundOBJCrying"), "AudioSource").mute =
        GamePlay::CrySound;
}

void HumanAI::onTriggerEnter(Collider& other) {
    catchPrey(*this, other, CaughtEnemy, CatchRules{.requireEnemyTag = true, .muteCrying = true});
}

}  // namespace rb
