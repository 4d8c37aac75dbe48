/*
 * Finds a field or handler by exact name in a linear scan, where the first one registered wins and
 * an unknown name gives null.
 */
#include "scene/ComponentType.h"

namespace rb {

const Field* ComponentType::field(std::string_view fieldName) const {
    for (const Field& f : fields) {
        if (f.name == fieldName) return &f;
    }
    return nullptr;
}

const Handler* ComponentType::handler(std::string_view handlerName) const {
    for (const Handler& h : handlers) {
        if (h.name == handlerName) return &h;
    }
    return nullptr;
}

}  // namespace rb
