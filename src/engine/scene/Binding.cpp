/*
 * Carries a handler call named in scene data from JSON to the running component and back. Decoding
 * resolves the object and checks component type and handler against the registry; invoking looks
 * both up again by name on the live object, since a binding stores only the object reference and
 * two names.
 */
#include "scene/Binding.h"

#include "base/JsonFile.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {

void Binding::invoke() const {
    GameObject& target = object.need();
    // The local variable hides the member of the same name, hence this->component for the stored
    // type name.
    Component* component = target.componentNamed(this->component);
    if (component == nullptr) {
        failStep("object \"" + target.name() + "\" has no " + this->component + " component");
    }
    const Handler* handler = component->type().handler(method);
    if (handler == nullptr) failStep(this->component + " has no handler \"" + method + "\"");
    handler->invoke(*component);
}

Json FieldCodec<Binding>::encode(const Binding& v, const Scene& scene) {
    if (!v.isSet()) return nullptr;
    return Json{{"object", FieldCodec<ObjectRef>::encode(v.object, scene)},
                {"component", v.component},
                {"method", v.method}};
}

Binding FieldCodec<Binding>::decode(const Json& j, const FieldContext& ctx) {
    if (j.is_null()) return {};
    // The string checks come last because operator[] on a const Json needs the key to be present.
    if (!j.is_object() || !j.contains("object") || !j.contains("component") ||
        !j.contains("method") || !j["component"].is_string() || !j["method"].is_string()) {
        throw FieldError("expected {\"object\": ..., \"component\": ..., \"method\": ...}");
    }
    Binding binding;
    binding.object = FieldCodec<ObjectRef>::decode(j["object"], ctx);
    binding.component = j["component"].get<std::string>();
    binding.method = j["method"].get<std::string>();
    // Check the handler now, so a misspelt binding is a scene error and not a silent button.
    if (const ComponentType* type = ctx.scene.world().registry().find(binding.component)) {
        // This checks the registered type only; whether the object carries such a component is
        // looked up in invoke.
        if (type->handler(binding.method) == nullptr) {
            throw FieldError(binding.component + " has no handler " + quotedText(binding.method));
        }
    } else {
        throw FieldError("unknown component type " + quotedText(binding.component));
    }
    return binding;
}

}  // namespace rb
