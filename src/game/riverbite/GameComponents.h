// Every component type the scenes can name: the engine's own and the game's.
#pragma once

namespace rb {

class ComponentRegistry;

void registerComponents(ComponentRegistry& registry);

}  // namespace rb
