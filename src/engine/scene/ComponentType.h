// A component type as scenes and the scenario runner see it: its name, how to make one, and its
// named fields and handlers (Fields.h builds them from a type's describe()).
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

using Json = nlohmann::json;

class Component;
struct FieldContext;
class StateDigest;

struct Field {
    std::string name;
    std::string kind;  // "bool", "int", "float", "string", "vec2", "vec3", "object", ...
    std::function<Json(const Component&)> read;
    std::function<void(Component&, const Json&, const FieldContext&)> write;
    // Adds the value, by its exact bits, to a digest of the game's state (base/StateDigest.h).
    std::function<void(const Component&, StateDigest&)> digest;
};

struct Handler {
    std::string name;
    std::function<void(Component&)> invoke;
};

class ComponentType {
public:
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<Field> fields;
    std::vector<Handler> handlers;

    const Field* field(std::string_view fieldName) const;
    const Handler* handler(std::string_view handlerName) const;
};

}  // namespace rb
