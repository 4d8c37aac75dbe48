// The interface of one frame as quads for the GPU, built from the toolkit's draw list
// (uiDrawList in Ui.h), bottom first.
//
// Sprites are rounded rectangles of their colour (or their texture tinted by it), drawn only
// as far as their fill amount reaches; a pressed button's sprite is darker. A full-screen
// backdrop keeps square corners. Labels are their text in the font's distance atlas with a
// dark outline. A joystick is a dim disc with a ring and a pale knob where the stick is.
//
// Every quad carries how the shader should fill it (the `mode` of its vertices), so plain
// rectangles, circles and letters all share one batch; a new batch starts only where a quad
// needs another texture than the one bound.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Math.h"
#include "ui/UiRect.h"

namespace rb {

class Font;
class Scene;

// How the interface shader fills a quad.
enum class UiFill : std::uint8_t {
    Texture = 0,      // the bound texture times the colour
    Glyph = 1,        // a letter from the distance atlas, with an outline
    RoundedRect = 2,  // a solid rounded rectangle (no texture)
    Ring = 3,         // a solid ring (no texture)
};

struct UiVertex {
    Vec2 position{0.0f};  // screen pixels, top left, y down
    Vec2 uv{0.0f};        // texture coordinates, or the offset from the quad's centre in pixels
    std::array<std::uint8_t, 4> colour{255, 255, 255, 255};
    // fill mode, then: rounded rectangle half width, half height, corner radius; ring radius,
    // thickness; glyph outline width in distance units and softness.
    Vec4 params{0.0f};
};

// Texture names a batch can bind besides the game's own textures.
inline constexpr const char* kFontTexture = "@font";

struct UiBatch {
    std::string texture;  // empty: no texture needed
    int firstIndex = 0;
    int indexCount = 0;
};

struct UiFrame {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;
    int quads = 0;

    void clear();
};

// Builds the interface of `scene` for a screen of widthPx x heightPx. Without a font the
// labels are left out.
void buildUiFrame(const Scene& scene, int widthPx, int heightPx, const Font* font, UiFrame& out);

}  // namespace rb
