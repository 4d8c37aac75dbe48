// What every catchable prey does when the crocodile touches it: it is removed, raises the
// caught flag of its kind, and the level controller counts the catch.
#pragma once

namespace rb {

class Collider;
class Component;

struct CatchRules {
    bool requireEnemyTag;  // land prey must be tagged "Enemy"; boat passengers need not be
    bool muteCrying;       // a caught human silences the crying sound
};

// The catch handler for a contact of `prey` with `other`; true when the prey was caught.
bool catchPrey(Component& prey, const Collider& other, bool& caughtFlag, CatchRules rules);

}  // namespace rb
