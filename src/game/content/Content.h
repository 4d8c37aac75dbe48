// The game's own content in the engine's libraries: its models and their rigs, its textures.
// The sounds go to the sound system as a bank of their own (Sounds.h).
#pragma once

namespace rb::content {

// Adds the game's models and textures to the engine's shared libraries. Safe to call any
// number of times, from any thread; the Game calls it when it is made.
void install();

}  // namespace rb::content
