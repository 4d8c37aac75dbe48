// The eleven game flags by name, for tools and the scenario runner. Each flag itself is a static
// member of the class that owns it.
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

}  // namespace rb
