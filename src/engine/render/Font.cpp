/*
 * Bakes a TrueType font into one distance-field atlas and lays text out as textured quads from it.
 * Font::load reads and bakes a file once and shares the result; layoutText then decodes UTF-8,
 * splits and wraps the lines, and places each glyph from the stored metrics. Metrics, kerning and
 * wrapping widths are in baked pixels, and layoutText scales them to the requested line height at
 * the end. A character without a glyph is drawn as "?", so a font that cannot supply "?" is
 * refused.
 */
#include "render/Font.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "core/FileRead.h"
#include "core/Log.h"
#include "render/FontCharacters.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace rb {
namespace {

// The order matters when the atlas runs out of room: ASCII is baked first, so the signs at the end
// are the first to be lost.
std::vector<char32_t> atlasCharacters() {
    std::vector<char32_t> out;
    for (char32_t c = kFontFirstAscii; c <= kFontLastAscii; ++c) out.push_back(c);
    for (const char32_t c : kFontSigns) out.push_back(c);
    return out;
}

constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 1024;

}  // namespace

// stb_truetype keeps a pointer into the font bytes instead of copying them, so ttf must stay
// unchanged for as long as info is used. Kerning outside ASCII still reads it after baking.
struct Font::Impl {
    std::vector<unsigned char> ttf;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

// Defined here because Impl must be a complete type where it is destroyed.
Font::~Font() = default;

// Returns null when the font cannot be used. Entries are not removed from the map, so a returned
// pointer stays valid for the rest of the run. The lock is held through reading and baking, so two
// threads asking for the same file do not bake it twice.
const Font* Font::load(const std::filesystem::path& file) {
    static std::mutex lock;
    static std::map<std::filesystem::path, std::unique_ptr<Font>> loaded;
    const std::lock_guard<std::mutex> guard(lock);
    // A failed load is stored as null and found here as well, so the file is not tried again and
    // the warning is not repeated.
    if (const auto it = loaded.find(file); it != loaded.end()) return it->second.get();
    std::unique_ptr<Font> font(new Font());
    const std::optional<std::string> read = readWholeFile(file);
    std::vector<unsigned char> bytes;
    if (read) bytes.assign(read->begin(), read->end());
    if (bytes.empty() || !font->bake(std::move(bytes))) {
        engineLog().warn("renderer: cannot read the font " + file.string() +
                         "; labels will not show");
        font.reset();
    }
    return loaded.emplace(file, std::move(font)).first->second.get();
}

// Returns false if the data is no usable font or "?" could not be baked; load then discards the
// half-filled object.
bool Font::bake(std::vector<unsigned char> ttf) {
    impl_ = std::make_unique<Impl>();
    impl_->ttf = std::move(ttf);
    if (stbtt_InitFont(&impl_->info, impl_->ttf.data(),
                       stbtt_GetFontOffsetForIndex(impl_->ttf.data(), 0)) == 0) {
        return false;
    }
    impl_->scale = stbtt_ScaleForPixelHeight(&impl_->info, kBakePx);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * impl_->scale;
    descent_ = static_cast<float>(descent) * impl_->scale;
    lineGap_ = static_cast<float>(gap) * impl_->scale;

    atlas_.width = kAtlasWidth;
    atlas_.height = kAtlasHeight;
    atlas_.rgba.assign(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight * 4, 0);
    for (std::size_t i = 0; i < atlas_.rgba.size(); i += 4) {
        // Colour is white everywhere and the shape lives in alpha alone, where 0 means well
        // outside a glyph.
        atlas_.rgba[i] = atlas_.rgba[i + 1] = atlas_.rgba[i + 2] = 255;
    }
    // Shelves: glyphs left to right, a new row when one is full.
    int penX = 1, penY = 1, rowHeight = 0;
    const float onEdge = 128.0f;
    // The field holds 128 on the outline and drops to 0 at kPaddingPx outside it, so the fade just
    // fits in the padding around each glyph.
    const float distanceScale = onEdge / static_cast<float>(kPaddingPx);
    for (const char32_t c : atlasCharacters()) {
        const int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(c));
        // Index 0 is the font's missing-glyph shape. Such characters are left out so that glyph()
        // falls back to "?", while "?" itself is kept even then because the fallback needs an
        // entry.
        if (index == 0 && c != U'?') continue;
        Glyph g;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * impl_->scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, impl_->scale, index, kPaddingPx,
                                               static_cast<unsigned char>(onEdge), distanceScale,
                                               &w, &h, &xoff, &yoff);
        // A space has no outline and so no bitmap. It takes no room in the atlas, but its advance
        // is still stored below.
        if (sdf != nullptr && w > 0 && h > 0) {
            // The extra 1 keeps an empty pixel between neighbours and at the border, so filtering
            // does not pick up another glyph's edge.
            if (penX + w + 1 > kAtlasWidth) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 > kAtlasHeight) {
                stbtt_FreeSDF(sdf, nullptr);
                break;  // the atlas is full; the rest fall back to "?"
            }
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    // The byte offset of the pixel's alpha: four bytes per pixel, alpha last.
                    const std::size_t at = (static_cast<std::size_t>(penY + y) * kAtlasWidth +
                                            static_cast<std::size_t>(penX + x)) *
                                               4 +
                                           3;
                    atlas_.rgba[at] = sdf[y * w + x];
                }
            }
            // The offset runs from the pen position on the baseline to the bitmap's top left
            // corner, with Y down, so it is usually negative in Y.
            g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            g.uvMin = {static_cast<float>(penX) / kAtlasWidth,
                       static_cast<float>(penY) / kAtlasHeight};
            g.uvMax = {static_cast<float>(penX + w) / kAtlasWidth,
                       static_cast<float>(penY + h) / kAtlasHeight};
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
        glyphs_[c] = g;
    }
    // One entry for each pair of the 95 characters from 32 to 126, so that ordinary text needs no
    // search in the font's kerning data. The row is the left character and the column the right
    // one.
    asciiKerning_.assign(95 * 95, 0.0f);
    for (int a = 0; a < 95; ++a) {
        for (int b = 0; b < 95; ++b) {
            asciiKerning_[static_cast<std::size_t>(a * 95 + b)] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, a + 32, b + 32)) *
                impl_->scale;
        }
    }
    return glyphs_.count(U'?') != 0;
}

// The at() cannot throw on a loaded font, since bake refuses one without "?".
const Glyph& Font::glyph(char32_t c) const {
    const auto it = glyphs_.find(c);
    return it != glyphs_.end() ? it->second : glyphs_.at(U'?');
}

float Font::kerning(char32_t a, char32_t b) const {
    // For "A" (65) before "V" (86) the index is 33 * 95 + 54 = 3189. Other pairs are looked up in
    // the font itself.
    if (a >= 32 && a < 127 && b >= 32 && b < 127) return asciiKerning_[(a - 32) * 95 + (b - 32)];
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a),
                                                            static_cast<int>(b))) *
           impl_->scale;
}

// Malformed input never stops the decoding: each byte that cannot start a valid sequence becomes
// one "?" and reading resumes at the next byte. For example C3 A9 gives 3 from the first byte,
// then (3 << 6) | 0x29 = 0xE9.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t c = 0;
        if (byte < 0x80) {
            c = byte;
        } else if ((byte & 0xE0) == 0xC0) {
            c = byte & 0x1F;
            extra = 1;
        } else if ((byte & 0xF0) == 0xE0) {
            c = byte & 0x0F;
            extra = 2;
        } else if ((byte & 0xF8) == 0xF0) {
            c = byte & 0x07;
            extra = 3;
        } else {
            out.push_back(U'?');
            ++i;
            continue;
        }
        // Checked before the loop, so a sequence cut off by the end of the text is not read past
        // it.
        bool broken = i + static_cast<std::size_t>(extra) >= text.size();
        for (int k = 1; k <= extra && !broken; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                broken = true;
            } else {
                c = (c << 6) | (next & 0x3F);
            }
        }
        if (broken) {
            out.push_back(U'?');
            // Steps over the lead byte only, so a valid character right after a broken sequence is
            // not swallowed.
            ++i;
            continue;
        }
        out.push_back(c);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

namespace {

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Width in baked pixels. Kerning is added between neighbours only, in the same way as layoutText
// moves its pen, so alignment matches the drawn quads.
float measure(const Font& font, const std::u32string& line) {
    float width = 0.0f;
    for (std::size_t i = 0; i < line.size(); ++i) {
        width += font.glyph(line[i]).advance;
        if (i + 1 < line.size()) width += font.kerning(line[i], line[i + 1]);
    }
    return width;
}

// Breaks one paragraph into lines no wider than `maxWidth` (baked pixels) where it can.
void breakLines(const Font& font, const std::u32string& paragraph, float maxWidth,
                std::vector<std::u32string>& lines) {
    std::u32string line;
    std::size_t start = 0;
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(U' ', start);
        if (end == std::u32string::npos) end = paragraph.size();
        const std::u32string word = paragraph.substr(start, end - start);
        const std::u32string joined = line.empty() ? word : line + U' ' + word;
        // A word wider than maxWidth still gets a line of its own and sticks out, because an empty
        // line accepts any word. At 10 per character and a limit of 50, "ab cd ef" breaks into "ab
        // cd" and "ef"; the space at the break is dropped.
        if (!line.empty() && measure(font, joined) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        start = end + 1;
    }
    lines.push_back(line);
}

}  // namespace

TextLayout layoutText(const Font& font, const std::string& utf8, float lineHeightPx,
                      const ScreenRect& box, HorizontalAlign horizontal, VerticalAlign vertical,
                      bool wrap) {
    TextLayout layout;
    // Also keeps the scale above zero, since the wrapping width is divided by it.
    if (lineHeightPx <= 0.0f) return layout;
    const float scale = lineHeightPx / font.bakedLineHeight();
    layout.scale = scale;
    const std::u32string text = decodeUtf8(utf8);
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // The <= lets empty text, or text ending in a newline, still produce an empty last line that
    // counts towards the height.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        const std::u32string paragraph = text.substr(start, end - start);
        if (wrap && box.width() > 0.0f) {
            // The box is in screen pixels and the measuring in baked ones: at scale 0.5 a box 200
            // wide holds 400.
            breakLines(font, paragraph, box.width() / scale, lines);
        } else {
            lines.push_back(paragraph);
        }
        start = end + 1;
    }
    const float advance = lineHeightPx + font.lineGap() * scale;
    // The gap goes between lines, not after the last: three lines of 20 with a gap of 4 make 3 *
    // 24 - 4 = 68.
    const float total = advance * static_cast<float>(lines.size()) - font.lineGap() * scale;
    float top = box.min.y;
    if (vertical == VerticalAlign::Middle) top = box.centre().y - total * 0.5f;
    if (vertical == VerticalAlign::Bottom) top = box.max.y - total;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        // Stored after wrapping and decoding, so it shows the line breaks and any "?" put in for
        // broken bytes.
        layout.lines.push_back(encodeUtf8(line));
        const float width = measure(font, line) * scale;
        float penX = box.min.x;
        if (horizontal == HorizontalAlign::Center) penX = box.centre().x - width * 0.5f;
        if (horizontal == HorizontalAlign::Right) penX = box.max.x - width;
        // Rounded to a whole pixel so that all glyphs of a line share one sharp baseline.
        const float baseline =
            std::round(top + advance * static_cast<float>(l) + font.ascent() * scale);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font.glyph(line[i]);
            // Characters without a bitmap, such as spaces, add no quad but still move the pen.
            if (g.size.x > 0.0f) {
                TextQuad q;
                q.min = {penX + g.offset.x * scale, baseline + g.offset.y * scale};
                q.max = q.min + g.size * scale;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                layout.quads.push_back(q);
            }
            penX += g.advance * scale;
            if (i + 1 < line.size()) penX += font.kerning(line[i], line[i + 1]) * scale;
        }
    }
    return layout;
}

}  // namespace rb
