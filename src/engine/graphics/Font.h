// The interface's font: a TrueType file (assets/fonts/DejaVuSans-Bold.ttf, shipped with its
// licence beside it) turned into a signed-distance atlas once per run. Distances rather than
// coverage keep the letters sharp from a phone's small labels to a desktop's big titles, and
// give every label a dark outline that keeps it readable over a bright sky or water.
//
// Baking takes a tenth of a second on a phone, so the browser build bakes the atlas while it is
// built (tools/bake_font) and ships it beside the font, as the same name ending in ".atlas";
// when that file is there and reads back whole, the font is not baked at run time.
//
// layoutText places the glyphs of a label in its rectangle: lines broken between words at the
// rectangle's width, aligned left, centre or right and top, middle or bottom.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Math.h"
#include "graphics/Image.h"
#include "ui/Label.h"
#include "ui/UiRect.h"

namespace rb {

struct Glyph {
    float advance = 0.0f;  // pixels at the baked size
    Vec2 offset{0.0f};     // from the pen on the baseline to the quad's top left, y down
    Vec2 size{0.0f};       // quad size in pixels at the baked size (0 for a space)
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
};

class Font {
public:
    // The font in `file`, loaded and baked on first use (or read from its baked atlas) and
    // kept; null (after one warning) when the file cannot be read.
    static const Font* load(const std::filesystem::path& file);

    // The font in `file` baked afresh, never kept; null when it cannot be read.
    static std::unique_ptr<Font> bakeFile(const std::filesystem::path& file);

    // The baked font as the bytes of an ".atlas" file, and back; fromAtlas gives null for bytes
    // that are not a whole atlas of this build's kind (another baking size, cut short).
    std::string atlasFile() const;
    static std::unique_ptr<Font> fromAtlas(const std::string& bytes);

    // Where the baked atlas of the font in `file` sits.
    static std::filesystem::path atlasPath(const std::filesystem::path& file);

    // The atlas: white, with the distance in alpha (0.5 on the outline of a letter).
    const Image& atlas() const { return atlas_; }
    float bakedLineHeight() const { return ascent_ - descent_; }
    float ascent() const { return ascent_; }
    float lineGap() const { return lineGap_; }
    // How many atlas pixels of distance the alpha range spans either side of the outline.
    float distanceRangePx() const { return kPaddingPx; }

    // The glyph for a character; "?" for one the atlas lacks.
    const Glyph& glyph(char32_t c) const;
    float kerning(char32_t a, char32_t b) const;

    static constexpr float kBakePx = 32.0f;
    static constexpr int kPaddingPx = 4;

    ~Font() = default;

private:
    Font() = default;
    bool bake(const std::string& ttf);
    // The atlas as the renderer takes it: white, with the distances in alpha.
    void setAtlas(int width, int height, const std::vector<std::uint8_t>& distances);

    Image atlas_;
    std::map<char32_t, Glyph> glyphs_;
    // Kerning between printable ASCII characters, looked up once when baking: text is mostly
    // that, and the font's own tables are slow to search every frame. The few pairs with a sign
    // in them that kern are in otherKerning_.
    std::vector<float> asciiKerning_;
    std::map<std::pair<char32_t, char32_t>, float> otherKerning_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineGap_ = 0.0f;
};

struct TextQuad {
    Vec2 min{0.0f};  // screen pixels, top left, y down
    Vec2 max{0.0f};
    Vec2 uvMin{0.0f};
    Vec2 uvMax{0.0f};
};

struct TextLayout {
    std::vector<TextQuad> quads;
    std::vector<std::string> lines;  // the text as it was broken into lines
    float scale = 1.0f;              // screen pixels per baked pixel
};

// `lineHeightPx` is the label's font size on this screen.
TextLayout layoutText(const Font& font, const std::string& utf8, float lineHeightPx,
                      const ScreenRect& box, HorizontalAlign horizontal, VerticalAlign vertical,
                      bool wrap);

// The characters of a UTF-8 text; a broken sequence reads as "?".
std::u32string decodeUtf8(const std::string& text);

}  // namespace rb
