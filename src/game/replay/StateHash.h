// The hash of everything a run decides: the scene (which one, every object's transform, switch
// and registered fields), the engine's clock (time scale and game time), the game flags and the
// settings store. Two runs with the same hash are in the same state, on any build of the game;
// the runner answers it to {"do":"hash"}, and recorded runs keep it at their checkpoints.
#pragma once

#include <cstdint>

namespace rb {

class Engine;

std::uint64_t stateHash(const Engine& engine);

}  // namespace rb
