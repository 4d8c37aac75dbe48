// An AI agent that moves a prey object by a behaviour set in the scene, with a working memory
// of named values. The behaviour sets the boolean "isrun" while the prey is running away.
#pragma once

#include <map>
#include <string>

#include "platform/Component.h"
#include "platform/Fields.h"
#include "platform/Math.h"

namespace rb {

class PreyAgent : public Component {
public:
    // Working memory: named booleans that the behaviour writes and the game reads.
    bool memoryBool(const std::string& name) const {
        const auto it = memory_.find(name);
        return it != memory_.end() && it->second;
    }
    void setMemoryBool(const std::string& name, bool value) { memory_[name] = value; }

    static void describe(Describe<PreyAgent>& d) {}

private:
    std::map<std::string, bool> memory_;
};

}  // namespace rb
