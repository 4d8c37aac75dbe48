// An animator: plays an animation controller (a named asset of clips and blends) driven by
// float parameters. The game swaps controllers and reads parameters such as "Runspeed".
#pragma once

#include <map>
#include <string>

#include "scene/Component.h"
#include "scene/Fields.h"

namespace rb {

class Animator : public Component {
public:
    std::string controller;

    float getFloat(const std::string& name) const {
        const auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }
    void setFloat(const std::string& name, float value) { floats_[name] = value; }

    static void describe(Describe<Animator>& d);

private:
    std::map<std::string, float> floats_;
};

inline void Animator::describe(Describe<Animator>& d) {
    d.field("controller", &Animator::controller).field("parameters", &Animator::floats_);
}

}  // namespace rb
