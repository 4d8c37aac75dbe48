// Component types by the names scenes use for them. Each type lists its fields and handlers
// (see Fields.h) through a static describe() of its own.
#pragma once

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
        ComponentType type;
        type.name = name;
        type.create = [] { return std::make_unique<T>(); };
        Describe<T> describe(type);
        T::describe(describe);
        types_[name] = std::move(type);
        byTypeId_[std::type_index(typeid(T))] = name;
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* typeOf(const std::type_info& type) const;
    std::vector<std::string> names() const;

private:
    std::map<std::string, ComponentType, std::less<>> types_;
    std::unordered_map<std::type_index, std::string> byTypeId_;
};

}  // namespace rb
