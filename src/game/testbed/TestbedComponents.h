// The components that only the test scenes (assets/scenes/test/) place: an over-the-shoulder
// camera, keyboard and animation-driven movers, a free look, an establishing swing, a turning
// cube and texture tiling. No shipped level uses them; they stay registered so that the test
// scenes, and scripts that play them, load everywhere the game does.
#pragma once

namespace rb {

class ComponentRegistry;

void registerTestbedComponents(ComponentRegistry& registry);

}  // namespace rb
