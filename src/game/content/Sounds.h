// The game's sound bank: the river music, the humans' crying, the crocodile's bite and the
// button click, the crocodile's "Attack" clip sounding the bite and every button the click.
#pragma once

#include "audio/SoundBank.h"

namespace rb::content {

// Made once; the sound system makes each clip from its recipe when it opens its device.
const SoundBank& gameSounds();

}  // namespace rb::content
