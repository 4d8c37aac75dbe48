// The game's textures, painted by our own code: the five crocodile skins, clothes for people,
// fleece and stripes, boat planks, grass, sand and water, foam and the scenery's leaves and
// bark. Every one tiles without a seam. A material names its texture; the renderer paints it
// the first time it is drawn.
#pragma once

#include "graphics/TextureLibrary.h"

namespace rb::content {

// Adds every texture of the game to `library`.
void addTextures(TextureLibrary& library);

}  // namespace rb::content
