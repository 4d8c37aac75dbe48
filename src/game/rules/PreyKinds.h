// The six kinds of prey, one row each. The one prey component (prey/Prey), the crocodile's
// bite, the ragdoll swap, the level controller's feeding and the list of game flags all read
// this table, so what sets a kind apart is written once, here.
//
// Each kind has its caught flag: a catch of that kind is being eaten. The catch sets it, the
// crocodile's attack on that kind clears it 3 seconds later, and the kind's prey clear it when
// they start. Like every game flag it lives for the whole run; scenes and the scenario runner
// reach it as the static field `caughtFlag` of the kind's component type ("HumanAI" shows
// "CaughtEnemy").
#pragma once

#include <array>
#include <cstddef>

namespace rb {

struct PreyKind {
    const char* typeName;        // the component type the scenes place
    const char* caughtFlag;      // the name of its caught flag
    bool needsEnemyTag;          // land prey are caught only while tagged "Enemy"
    bool cries;                  // while it runs from the crocodile its crying follows the
                                 // level's pause, and its catch silences the crying
    bool swapsCrocodileBody;     // its bite swaps the crocodile's body for a ragdoll
    const char* ragdollField;    // the crocodile's field naming the ragdoll its bite shows
    const char* attackSequence;  // the crocodile's sequence that ends the bite
};

constexpr std::size_t kPreyKindCount = 6;

// In the order the crocodile reacts to them within a frame.
extern const std::array<PreyKind, kPreyKindCount> kPreyKinds;

// The caught flag of a row of kPreyKinds.
bool& caughtFlag(const PreyKind& kind);

// Whether any kind of prey is being eaten right now.
bool anyCaughtFlag();

}  // namespace rb
