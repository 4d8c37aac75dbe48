// The hash of everything a run decides: the scene (which one, every object's transform, switch
// and registered fields), the engine's clock (time scale and game time), the game flags and the
// settings store. Two runs with the same hash are in the same state, on any build of the game;
// the runner answers it to {"do":"hash"}, and recorded runs keep it at their checkpoints.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rb {

class Engine;
class GameObject;

std::uint64_t stateHash(const Engine& engine);

// One part of an object's state, with a digest of its own, for telling what differs between
// two runs: "active", "tag", "parent", "position", "rotation", "scale", and for each component
// its type name (its switch) and "Type.field" for each registered field.
struct StatePart {
    std::string name;
    std::uint64_t digest = 0;
};
std::vector<StatePart> stateParts(const GameObject& object);

}  // namespace rb
