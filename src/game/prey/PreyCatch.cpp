/*
 * Turns a contact into a catch in one pass: the tag checks refuse before anything has changed, and
 * only then do the removal, the flag and the count follow.
 */
#include "prey/PreyCatch.h"

#include "audio/AudioSource.h"
#include "base/Log.h"
#include "hub/Engine.h"
#include "level/GamePlay.h"
#include "physics/Collider.h"

namespace rb {

bool catchPrey(Component& prey, const Collider& other, bool& caughtFlag, CatchRules rules) {
    GameObject& self = prey.gameObject();
    if (rules.requireEnemyTag && !self.compareTag("Enemy")) return false;
    if (!other.gameObject().compareTag("Player")) return false;
    Engine& engine = prey.engine();
    engine.destroy(self);  // gone at the end of the frame; the steps below still run
    if (rules.muteCrying) {
        needComponent<AudioSource>(engine.needObject("SoundOBJCrying"), "AudioSource").mute = true;
    }
    // The flag is the caller's; Sheep and zebra pass statics, which outlive the object being
    // destroyed.
    caughtFlag = true;
    GameObject& interfaceCamera = engine.needObject(prey.scene().setting("interfaceCamera"));
    needComponent<GamePlay>(interfaceCamera, "GamePlay").EnemyDeadDecrement();
    engineLog().game(" Enemy Caught");
    return true;
}

}  // namespace rb
