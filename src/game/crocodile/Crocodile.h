// The player's crocodile. Pressing the joystick picks the clip (swim in water, run with nitro,
// walk otherwise), the joystick's forward speed (15 with nitro, 5 without) and shows the water
// splashes in water; releasing it idles the crocodile. Every frame it watches the caught flags
// of every prey kind and runs the bite: the joystick is taken away, the attack clip plays and the
// victim's ragdoll shows; 3 seconds later the ragdoll hides and the flag clears, and 6.5 seconds
// after the bite the player can steer again.
#pragma once

#include <array>

#include "rules/PreyKinds.h"
#include "scene/Assets.h"
#include "scene/Component.h"
#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

class Crocodile : public Component {
public:
    ClipRef Walk;
    ClipRef Swim;
    ClipRef StandIdle;
    ClipRef Run;
    ClipRef Attack;
    ObjectRef LeftWater;
    ObjectRef RightWater;
    ObjectRef JoyStick;
    // The ragdoll each kind's bite shows, by row of kPreyKinds, each its own field named in
    // the table ("HumanRagdoll", ...).
    std::array<ObjectRef, kPreyKindCount> ragdolls;

    void start() override;
    void update() override;

    void Joystickpressed();
    void JoystickEnd();
    void WaterEndForLevels();

    static void describe(Describe<Crocodile>& d);

private:
    class Animation& animation() const;
    class Joystick& joystick() const;
    void hideWater();
    void bite(bool& caughtFlag, const ObjectRef& ragdoll, const char* attackSequence);
};

}  // namespace rb
