#include "ui/Button.h"

#include "scene/Scene.h"

namespace rb {

void Button::click() {
    // A copy, in case a handler changes the list.
    const std::vector<Binding> handlers = onClick;
    for (const Binding& binding : handlers) {
        scene().guarded(*this, "onClick", [&binding] { binding.invoke(); });
    }
}

}  // namespace rb
