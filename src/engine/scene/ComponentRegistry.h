// Component types by the names scenes use for them. Each type lists its fields and handlers
// (see Fields.h) through a static describe() of its own.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "scene/ComponentType.h"
#include "scene/Fields.h"

namespace rb {

class ComponentRegistry {
public:
    template <class T>
    void add(const std::string& name) {
        add<T>(
            name, [] { return std::make_unique<T>(); }, &T::describe);
        byTypeId_[std::type_index(typeid(T))] = name;
    }

    // One class behind several names, told apart by what `make` gives each object (the prey
    // kinds): every name has its own maker, fields and handlers. typeOf() knows none of them,
    // as the class alone does not say which name is meant.
    template <class T>
    void add(const std::string& name, std::function<std::unique_ptr<Component>()> make,
             const std::function<void(Describe<T>&)>& describe) {
        ComponentType type;
        type.name = name;
        type.create = std::move(make);
        Describe<T> fields(type);
        describe(fields);
        types_[name] = std::move(type);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* typeOf(const std::type_info& type) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
    std::unordered_map<std::type_index, std::string> byTypeId_;
};

}  // namespace rb
