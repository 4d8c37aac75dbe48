/*
 * Fills the shared model and texture libraries a single time; std::call_once makes concurrent
 * callers wait until that run ends.
 */
#include "content/Content.h"

#include <mutex>

#include "content/Models.h"
#include "content/Textures.h"

namespace rb::content {

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        addModels(ModelLibrary::shared());
        addTextures(TextureLibrary::shared());
    });
}

}  // namespace rb::content
