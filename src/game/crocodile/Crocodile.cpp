/*
 * Drives the crocodile's clips, splashes and joystick from the joystick handlers and from flags
 * kept elsewhere. The handlers read the static water and nitro flags at the moment they are
 * called, while update polls the caught flags each frame. A set flag leads into bite, which locks
 * both joystick axes and leaves the rest to two timed sequences: the first hides the ragdoll, goes
 * back to idle through JoystickEnd and clears the flag, the second unlocks the axes.
 */
#include "crocodile/Crocodile.h"

#include "anim/Animation.h"
#include "crocodile/CrocoDetect.h"
#include "hub/Engine.h"
#include "level/GamePlay.h"
#include "rules/PreyKinds.h"
#include "ui/Joystick.h"

namespace rb {
namespace {

constexpr float kNormalSpeed = 5.0f;
constexpr float kNitroSpeed = 15.0f;
constexpr double kAttackSeconds = 3.0;
constexpr double kJoystickLockSeconds = 6.5;

}  // namespace

Animation& Crocodile::animation() const {
    return needComponent<Animation>(gameObject(), "Animation");
}

Joystick& Crocodile::joystick() const { return needComponent<Joystick>(*JoyStick, "Joystick"); }

void Crocodile::hideWater() {
    LeftWater->setActive(false);
    RightWater->setActive(false);
}

void Crocodile::start() { hideWater(); }

void Crocodile::Joystickpressed() {
    const bool inWater = CrocoDetect::Enterwater;
    // Water outranks nitro for the clip but not for the speed: with both flags set, the crocodile
    // plays Swim at 15.
    const bool nitro = GamePlay::IsNitrosOn;
    animation().play(inWater ? Swim : (nitro ? Run : Walk));
    joystick().vertical.speed = nitro ? kNitroSpeed : kNormalSpeed;
    LeftWater->setActive(inWater);
    RightWater->setActive(inWater);
}

void Crocodile::JoystickEnd() {
    animation().play(StandIdle);
    hideWater();
}

void Crocodile::WaterEndForLevels() { hideWater(); }

void Crocodile::update() {
    // In the table's order; each kind runs by itself, so two bites of different kinds overlap.
    for (std::size_t i = 0; i < kPreyKindCount; ++i) {
        // The flag, the ragdoll and the sequence name are matched by row, so `ragdolls` must keep
        // the order of kPreyKinds.
        bite(caughtFlag(kPreyKinds[i]), ragdolls[i], kPreyKinds[i].attackSequence);
    }
}

// Runs on every frame while the kind's flag is set, not once per catch: each frame starts its
// own attack and joystick sequences, and the first attack sequence to end clears the flag.
void Crocodile::bite(bool& caughtFlag, const ObjectRef& ragdoll, const char* attackSequence) {
    if (!caughtFlag) return;
    Joystick& stick = joystick();
    stick.vertical.enabled = false;
    stick.horizontal.enabled = false;
    animation().play(Attack);
    // The sequence ends after this call has returned, so it carries the flag's address and its own
    // copy of the ragdoll reference; the flag must still exist then.
    bool* const flag = &caughtFlag;
    const ObjectRef victim = ragdoll;
    startSequence(attackSequence, kAttackSeconds, [this, flag, victim] {
        victim->setActive(false);
        JoystickEnd();
        *flag = false;
    });
    startSequence("waitforJoyStickenable", kJoystickLockSeconds, [this] {
        Joystick& stick = joystick();
        stick.vertical.enabled = true;
        stick.horizontal.enabled = true;
    });
    ragdoll->setActive(true);
}

void Crocodile::describe(Describe<Crocodile>& d) {
    d.field("Walk", &Crocodile::Walk)
        .field("Swim", &Crocodile::Swim)
        .field("StandIdle", &Crocodile::StandIdle)
        .field("Run", &Crocodile::Run)
        .field("Attack", &Crocodile::Attack)
        .field("LeftWater", &Crocodile::LeftWater)
        .field("RightWater", &Crocodile::RightWater)
        .field("JoyStick", &Crocodile::JoyStick);
    for (std::size_t i = 0; i < kPreyKindCount; ++i) {
        // Binding by row ties each slot to the field name in the same row of the table.
        d.element(kPreyKinds[i].ragdollField, &Crocodile::ragdolls, i);
    }
    d.handler("Joystickpressed", &Crocodile::Joystickpressed)
        .handler("JoystickEnd", &Crocodile::JoystickEnd)
        .handler("WaterEndForLevels", &Crocodile::WaterEndForLevels);
}

}  // namespace rb
