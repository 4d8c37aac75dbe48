/*
 * Looks textures up by name in a list of painter functions, guarded by a mutex because the one
 * library is shared. Painting tries the prepared file first and falls back to the painter; no
 * result is kept, so a caller that needs an image again should hold on to it.
 */
#include "graphics/TextureLibrary.h"

#include <algorithm>
#include <cmath>

#include "base/FileRead.h"
#include "graphics/Prepared.h"

namespace rb {

Image paintShadowBlob() {
    return paintImage(64, 64, [](float u, float v, int, int) {
        const float dx = u * 2.0f - 1.0f;
        const float dy = v * 2.0f - 1.0f;
        // Past the rim the sum exceeds 1; unclamped, pow would get a negative base with a
        // fractional exponent and return NaN. Halfway out, r2 is 0.25 and alpha about 0.45.
        const float r2 = std::min(1.0f, dx * dx + dy * dy);
        return Vec4(0.0f, 0.0f, 0.0f, std::pow(1.0f - r2, 1.5f) * 0.7f);
    });
}

TextureLibrary::TextureLibrary() {
    painters_.emplace_back("white", [] {
        return paintImage(4, 4, [](float, float, int, int) { return Vec4(1.0f); });
    });
    painters_.emplace_back("shadow_blob", paintShadowBlob);
}

TextureLibrary& TextureLibrary::shared() {
    // Built on the first call, so the engine's own names are in before add can run and can't be
    // replaced.
    static TextureLibrary library;
    return library;
}

void TextureLibrary::add(const std::string& name, Painter paint) {
    const std::lock_guard<std::mutex> guard(lock_);
    for (const auto& entry : painters_) {
        if (entry.first == name) return;
    }
    painters_.emplace_back(name, std::move(paint));
}

Image TextureLibrary::paint(const std::string& name) const {
    if (const std::filesystem::path folder = preparedFolder(); !folder.empty()) {
        // A file that can't be read or decoded falls through to the painter.
        if (const auto bytes =
                readWholeFile(preparedTexturePath(folder, name), kMaxPreparedImageBytes)) {
            if (std::optional<Image> prepared = imageFromFile(*bytes)) return *prepared;
        }
    }
    // Copied out under the lock but run after it is released, so slow painting blocks nobody and a
    // painter may itself use the library.
    Painter painter;
    {
        const std::lock_guard<std::mutex> guard(lock_);
        for (const auto& [textureName, p] : painters_) {
            if (textureName == name) painter = p;
        }
    }
    return painter ? painter() : Image{};
}

std::vector<std::string> TextureLibrary::names() const {
    const std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> out;
    for (const auto& entry : painters_) out.push_back(entry.first);
    return out;
}

Image paintTexture(const std::string& name) { return TextureLibrary::shared().paint(name); }

std::vector<std::string> textureNames() { return TextureLibrary::shared().names(); }

}  // namespace rb
