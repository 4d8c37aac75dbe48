// Every texture a material can name, by name, painted by code when the renderer first draws
// with it. The game adds a painter for each of its textures at start; the engine itself brings
// only the plain white that untextured things use and the soft round shadow blob.
//
// There is one library per process, shared by every Engine in it.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/Image.h"

namespace rb {

class TextureLibrary {
public:
    using Painter = std::function<Image()>;

    static TextureLibrary& shared();

    // Adds a texture; a name already there keeps its first painter.
    void add(const std::string& name, Painter paint);

    // The texture of that name, freshly painted (or read as the build prepared it, when the host
    // uses prepared files: graphics/Prepared.h), or an empty image when there is none.
    Image paint(const std::string& name) const;

    // Every texture name there is: the engine's own, then the game's in the order added.
    std::vector<std::string> names() const;

private:
    TextureLibrary();

    mutable std::mutex lock_;
    std::vector<std::pair<std::string, Painter>> painters_;
};

// TextureLibrary::shared().paint(name).
Image paintTexture(const std::string& name);

// TextureLibrary::shared().names().
std::vector<std::string> textureNames();

// The soft round shadow under living things: black, alpha falling off from the centre.
Image paintShadowBlob();

}  // namespace rb
