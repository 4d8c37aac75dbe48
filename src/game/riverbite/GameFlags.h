// The eleven game flags by name, for tools and the scenario runner, each with the component
// type that owns it. A flag itself is a static member of its owner, but for the caught flags,
// which the prey kinds' table holds (rules/PreyKinds.h), one per kind.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace rb {

struct GameFlag {
    const char* name;
    const char* owner;
    std::variant<float*, bool*, int*> value;
};

const std::vector<GameFlag>& gameFlags();
const GameFlag* findGameFlag(const std::string& name);

// The flags' values, in the order of gameFlags(): what a recorded run starts from.
using GameFlagValue = std::variant<float, bool, int>;
std::vector<GameFlagValue> gameFlagValues();
// Sets every flag; `values` holds one of the right kind for each, in that order.
void setGameFlagValues(const std::vector<GameFlagValue>& values);

}  // namespace rb
