// A handler named in the scene: "call method M of component C on object O". Buttons and the
// joystick's press and release events invoke their bindings this way, as the game's public
// handlers take no arguments.
//
//   {"object": "InterfaceCamera", "component": "GamePlay", "method": "PauseButton"}
#pragma once

#include <string>

#include "scene/Fields.h"
#include "scene/References.h"

namespace rb {

struct Binding {
    ObjectRef object;
    std::string component;
    std::string method;

    bool isSet() const { return object.raw() != nullptr && !method.empty(); }
    // Calls the handler; a missing object, component or handler fails the step.
    void invoke() const;
};

template <>
struct FieldCodec<Binding> {
    static std::string kind() { return "binding"; }
    static Json encode(const Binding& v, const Scene& scene);
    static Binding decode(const Json& j, const FieldContext& ctx);
};

inline void digestValue(StateDigest& d, const Binding& v, const Scene& scene) {
    digestValue(d, v.object, scene);
    d.add(v.component);
    d.add(v.method);
}

}  // namespace rb
