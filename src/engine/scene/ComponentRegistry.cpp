/*
 * Looks up component types by scene name or by C++ class. Returned pointers refer to map entries,
 * so adding other types leaves them valid.
 */
#include "scene/ComponentRegistry.h"

namespace rb {

const ComponentType* ComponentRegistry::find(std::string_view name) const {
    const auto it = types_.find(name);
    return it == types_.end() ? nullptr : &it->second;
}

const ComponentType* ComponentRegistry::typeOf(const std::type_info& type) const {
    const auto it = byTypeId_.find(std::type_index(type));
    // The class leads to a name and the name to the type; a class registered only with its own
    // maker gives null.
    return it == byTypeId_.end() ? nullptr : find(it->second);
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, type] : types_) out.push_back(name);
    return out;
}

}  // namespace rb
