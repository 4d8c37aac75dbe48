/*
 * Turns a TrueType file into an atlas of glyph distances with metrics and kerning, and lays out
 * UTF-8 text as quads that point into it. Font::load hands out one cached font per path, read from
 * a stored atlas if a good one is found and baked otherwise. atlasFile and fromAtlas share one
 * byte order and must change together. Metrics and kerning are kept in pixels at the baking size,
 * and layoutText scales them to the line height asked for. A character without a glyph is drawn as
 * "?", so a font lacking that one is refused.
 */
#include "graphics/Font.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "base/FileRead.h"
#include "base/Log.h"
#include "graphics/FontCharacters.h"
#include "graphics/Prepared.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace rb {
namespace {

// A font file of the few scripts the game draws is well under a megabyte.
constexpr std::size_t kMaxFontFileBytes = 16u << 20;

// The 95 characters from 32 to 126, matching the rows and columns of the kerning table.
bool isAscii(char32_t c) { return c >= 32 && c < 127; }

// The ASCII kerning table: a row of the 95 printable characters for each of them.
constexpr std::size_t kAsciiPairs = std::size_t{95} * 95;

// The order counts when the atlas fills up: the characters at the end of this list are the ones
// left out.
std::vector<char32_t> atlasCharacters() {
    std::vector<char32_t> out;
    for (char32_t c = kFontFirstAscii; c <= kFontLastAscii; ++c) out.push_back(c);
    for (const char32_t c : kFontSigns) out.push_back(c);
    return out;
}

// Glyphs go on shelves in an atlas this wide, and the atlas is as tall as its shelves need
// (the characters of FontCharacters.h fill about a third of it at the baking size).
constexpr int kAtlasWidth = 512;
constexpr int kMostAtlasHeight = 2048;

// The ".atlas" file: a header naming the kind and the baking size, the metrics, the glyphs, the
// kerning pairs and then the atlas's distances, one byte a pixel, top row first. Numbers are
// stored as the machine holds them (every machine the game runs on is little-endian).
constexpr char kAtlasMagic[8] = {'R', 'B', 'F', 'O', 'N', 'T', '1', '\0'};

// Copies a value's bytes as they lie in memory, so the type passed in fixes its width in the file;
// callers cast to 32-bit types for that reason.
struct AtlasWriter {
    std::string bytes;
    template <typename T>
    void put(const T& value) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
    }
};

// A read past the end clears whole, and from then on each take gives zero without moving. The
// caller can therefore read several values and check once.
struct AtlasReader {
    const std::string& bytes;
    std::size_t at = 0;
    bool whole = true;
    template <typename T>
    T take() {
        T value{};
        if (!whole || bytes.size() - at < sizeof(T)) {
            whole = false;
            return value;
        }
        // Copied rather than read through a cast pointer, as the position need not be aligned for
        // the type.
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return value;
    }
};

}  // namespace

const Font* Font::load(const std::filesystem::path& file) {
    static std::mutex lock;
    static std::map<std::filesystem::path, std::unique_ptr<Font>> loaded;
    // Held through the whole load, so two threads asking for the same font cannot both bake it;
    // requests for other fonts wait as well.
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto it = loaded.find(file); it != loaded.end()) return it->second.get();
    std::unique_ptr<Font> font;
    if (const std::optional<std::string> atlas =
            readWholeFile(atlasPath(file), kMaxFontFileBytes)) {
        font = fromAtlas(*atlas);
        if (!font)
            engineLog().warn("renderer: the font atlas beside " + file.string() +
                             " is not whole; baking the font instead");
    }
    // The one the build prepared, when the host uses prepared files.
    if (const std::filesystem::path folder = preparedFolder(); !font && !folder.empty()) {
        if (const std::optional<std::string> atlas =
                readWholeFile(preparedAtlasPath(folder, file), kMaxFontFileBytes)) {
            // An atlas here that does not fit leaves font null, and baking takes over without a
            // warning.
            font = fromAtlas(*atlas);
        }
    }
    if (!font) font = bakeFile(file);
    if (!font)
        engineLog().warn("renderer: cannot read the font " + file.string() +
                         "; labels will not show");
    // A failure is stored too, as null: later calls return null at once without reading the file
    // or warning again.
    return loaded.emplace(file, std::move(font)).first->second.get();
}

std::unique_ptr<Font> Font::bakeFile(const std::filesystem::path& file) {
    const std::optional<std::string> ttf = readWholeFile(file, kMaxFontFileBytes);
    std::unique_ptr<Font> font(new Font());
    if (!ttf || ttf->empty() || !font->bake(*ttf)) return nullptr;
    return font;
}

// Works on a copy, because replace_extension changes the path it is called on: "fonts/a.ttf" gives
// "fonts/a.atlas".
std::filesystem::path Font::atlasPath(const std::filesystem::path& file) {
    return std::filesystem::path(file).replace_extension(".atlas");
}

bool Font::bake(const std::string& ttfBytes) {
    const auto* ttf = reinterpret_cast<const unsigned char*>(ttfBytes.data());
    stbtt_fontinfo info{};
    if (stbtt_InitFont(&info, ttf, stbtt_GetFontOffsetForIndex(ttf, 0)) == 0) return false;
    // Converts font units to pixels so that ascent to descent spans kBakePx. The descent is
    // normally negative, being below the baseline.
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePx);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    std::vector<std::uint8_t> distances(static_cast<std::size_t>(kAtlasWidth) * kMostAtlasHeight,
                                        0);
    // Shelves: glyphs left to right, a new row when one is full.
    int penX = 1, penY = 1, rowHeight = 0;
    const float onEdge = 128.0f;
    // Makes the value fall from 128 on the outline to 0 at kPaddingPx outside it. With a padding
    // of 8, that would be 16 per pixel.
    const float distanceScale = onEdge / static_cast<float>(kPaddingPx);
    std::vector<char32_t> baked;
    for (const char32_t c : atlasCharacters()) {
        const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
        // Index 0 means the font has no such character; it is skipped so that glyph falls back to
        // "?". For "?" itself the font's own missing-glyph shape is accepted.
        if (index == 0 && c != U'?') continue;
        Glyph g;
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
        g.advance = static_cast<float>(advance) * scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, index, kPaddingPx, static_cast<unsigned char>(onEdge),
                              distanceScale, &w, &h, &xoff, &yoff);
        // A space has no picture, so it skips the shelf and is stored with its advance and no
        // size.
        if (sdf != nullptr && w > 0 && h > 0) {
            // One pixel stays free after each glyph. At penX 480, a width of 31 reaches 512 and
            // fits, while 32 starts a new shelf.
            if (penX + w + 1 > kAtlasWidth) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            if (penY + h + 1 > kMostAtlasHeight) {
                stbtt_FreeSDF(sdf, nullptr);
                break;  // the atlas is full; the rest fall back to "?"
            }
            for (int y = 0; y < h; ++y) {
                // The glyph's rows lie w bytes apart and the atlas's kAtlasWidth apart, so they
                // are copied one at a time.
                std::memcpy(&distances[static_cast<std::size_t>(penY + y) * kAtlasWidth +
                                       static_cast<std::size_t>(penX)],
                            sdf + static_cast<std::ptrdiff_t>(y) * w, static_cast<std::size_t>(w));
            }
            g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            // Still in pixels, since the final height is not known until the last glyph is placed.
            g.uvMin = {static_cast<float>(penX), static_cast<float>(penY)};
            g.uvMax = {static_cast<float>(penX + w), static_cast<float>(penY + h)};
            penX += w + 1;
            rowHeight = std::max(rowHeight, h);
        }
        if (sdf != nullptr) stbtt_FreeSDF(sdf, nullptr);
        glyphs_[c] = g;
        baked.push_back(c);
    }
    // The atlas ends below the last shelf; texture coordinates are fractions of its size.
    const int height = penY + rowHeight + 1;
    // Rows are stored whole from the top, so shortening the array cuts off only unused rows and
    // moves nothing.
    distances.resize(static_cast<std::size_t>(kAtlasWidth) * height);
    for (auto& [c, g] : glyphs_) {
        const Vec2 size(kAtlasWidth, height);
        g.uvMin /= size;
        g.uvMax /= size;
    }
    setAtlas(kAtlasWidth, height, distances);

    // The ASCII table is filled completely, zeros included, so that kerning can index it without a
    // search.
    asciiKerning_.assign(kAsciiPairs, 0.0f);
    for (int a = 0; a < 95; ++a) {
        for (int b = 0; b < 95; ++b) {
            asciiKerning_[static_cast<std::size_t>(a) * 95 + static_cast<std::size_t>(b)] =
                static_cast<float>(stbtt_GetCodepointKernAdvance(&info, a + 32, b + 32)) * scale;
        }
    }
    for (const char32_t a : baked) {
        for (const char32_t b : baked) {
            if (isAscii(a) && isAscii(b)) continue;
            const int kern =
                stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            // Here only pairs with a value are kept; kerning reads an absent pair as 0. The order
            // of the two characters matters.
            if (kern != 0) otherKerning_[{a, b}] = static_cast<float>(kern) * scale;
        }
    }
    return glyphs_.contains(U'?');
}

void Font::setAtlas(int width, int height, const std::vector<std::uint8_t>& distances) {
    atlas_.width = width;
    atlas_.height = height;
    // Colour is white everywhere and the distance goes into alpha, the fourth byte of each pixel.
    atlas_.rgba.assign(distances.size() * 4, 255);
    for (std::size_t i = 0; i < distances.size(); ++i) atlas_.rgba[i * 4 + 3] = distances[i];
}

std::string Font::atlasFile() const {
    AtlasWriter out;
    out.bytes.append(kAtlasMagic, sizeof(kAtlasMagic));
    // Baking size and padding come first so that fromAtlas can refuse an atlas made with other
    // settings before reading on.
    out.put(kBakePx);
    out.put(static_cast<std::int32_t>(kPaddingPx));
    out.put(ascent_);
    out.put(descent_);
    out.put(lineGap_);
    out.put(static_cast<std::int32_t>(atlas_.width));
    out.put(static_cast<std::int32_t>(atlas_.height));
    out.put(static_cast<std::int32_t>(glyphs_.size()));
    for (const auto& [c, g] : glyphs_) {
        out.put(static_cast<std::uint32_t>(c));
        for (const float f : {g.advance, g.offset.x, g.offset.y, g.size.x, g.size.y, g.uvMin.x,
                              g.uvMin.y, g.uvMax.x, g.uvMax.y}) {
            out.put(f);
        }
    }
    // No count is written, since this table has the same size in each font; the other pairs vary
    // and carry theirs.
    for (const float kern : asciiKerning_) out.put(kern);
    out.put(static_cast<std::int32_t>(otherKerning_.size()));
    for (const auto& [pair, kern] : otherKerning_) {
        out.put(static_cast<std::uint32_t>(pair.first));
        out.put(static_cast<std::uint32_t>(pair.second));
        out.put(kern);
    }
    // Only the alpha bytes, at 3, 7, 11 and so on, are written; setAtlas restores the white when
    // the file is read.
    for (std::size_t i = 3; i < atlas_.rgba.size(); i += 4)
        out.bytes += static_cast<char>(atlas_.rgba[i]);
    // A member of a local is copied on return unless it is moved explicitly.
    return std::move(out.bytes);
}

std::unique_ptr<Font> Font::fromAtlas(const std::string& bytes) {
    if (bytes.size() < sizeof(kAtlasMagic) ||
        std::memcmp(bytes.data(), kAtlasMagic, sizeof(kAtlasMagic)) != 0) {
        return nullptr;
    }
    AtlasReader in{bytes, sizeof(kAtlasMagic)};
    std::unique_ptr<Font> font(new Font());
    const auto bakePx = in.take<float>();
    const auto padding = in.take<std::int32_t>();
    // The stored metrics are in pixels of the baking size, so an atlas made at another size would
    // give wrong layouts.
    if (bakePx != kBakePx || padding != kPaddingPx) return nullptr;
    font->ascent_ = in.take<float>();
    font->descent_ = in.take<float>();
    font->lineGap_ = in.take<float>();
    const auto width = in.take<std::int32_t>();
    const auto height = in.take<std::int32_t>();
    const auto glyphCount = in.take<std::int32_t>();
    // The limits are checked before anything is sized by these numbers, which caps the picture at
    // 512 x 2048 bytes.
    if (!in.whole || width <= 0 || width > kAtlasWidth || height <= 0 ||
        height > kMostAtlasHeight || glyphCount <= 0 || glyphCount > 0x10000) {
        return nullptr;
    }
    for (std::int32_t i = 0; i < glyphCount && in.whole; ++i) {
        const auto c = static_cast<char32_t>(in.take<std::uint32_t>());
        Glyph& g = font->glyphs_[c];
        for (float* f : {&g.advance, &g.offset.x, &g.offset.y, &g.size.x, &g.size.y, &g.uvMin.x,
                         &g.uvMin.y, &g.uvMax.x, &g.uvMax.y}) {
            *f = in.take<float>();
        }
    }
    font->asciiKerning_.resize(kAsciiPairs);
    // On a short file this fills in zeros; the check of in.whole further down then refuses the
    // font.
    for (float& kern : font->asciiKerning_) kern = in.take<float>();
    const auto pairs = in.take<std::int32_t>();
    if (pairs < 0 || pairs > 0x100000) return nullptr;
    for (std::int32_t i = 0; i < pairs && in.whole; ++i) {
        const auto a = static_cast<char32_t>(in.take<std::uint32_t>());
        const auto b = static_cast<char32_t>(in.take<std::uint32_t>());
        font->otherKerning_[{a, b}] = in.take<float>();
    }
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    // The rest of the file must be exactly the picture, so surplus bytes are refused as well as
    // missing ones.
    if (!in.whole || bytes.size() - in.at != pixels || !font->glyphs_.contains(U'?')) {
        return nullptr;
    }
    const auto* start = reinterpret_cast<const std::uint8_t*>(bytes.data() + in.at);
    font->setAtlas(width, height, std::vector<std::uint8_t>(start, start + pixels));
    return font;
}

const Glyph& Font::glyph(char32_t c) const {
    const auto it = glyphs_.find(c);
    // The at call relies on "?" being there, which bake and fromAtlas both require before a font
    // is handed out.
    return it != glyphs_.end() ? it->second : glyphs_.at(U'?');
}

float Font::kerning(char32_t a, char32_t b) const {
    // For "A" (65) followed by "V" (86) the place is 33 * 95 + 54 = 3189.
    if (isAscii(a) && isAscii(b)) return asciiKerning_[(a - 32) * 95 + (b - 32)];
    const auto it = otherKerning_.find({a, b});
    return it != otherKerning_.end() ? it->second : 0.0f;
}

// Input that is not well formed does not stop the decoding: a "?" stands for the byte and reading
// goes on. The bytes E2 82 AC become 2, then 0x82, then 0x20AC.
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
            // A continuation byte without a lead, or a byte from F8 up, cannot begin a character.
            out.push_back(U'?');
            ++i;
            continue;
        }
        // True when the sequence would run past the end of the text, so the loop below never reads
        // beyond it.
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
            // Only the lead byte is skipped, so a good character behind it is kept: C3 41 gives
            // "?" and then "A".
            ++i;
            continue;
        }
        out.push_back(c);
        i += 1 + static_cast<std::size_t>(extra);
    }
    return out;
}

namespace {

// The value decides the length, from one byte below 0x80 to four from 0x10000 on; 0x20AC becomes
// E2 82 AC again.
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

// Adds the same advances and kerning as the pen in layoutText, unscaled, so that alignment and
// wrapping agree with what is drawn.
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
    // The comparison includes the end, so an empty paragraph still passes once and yields an empty
    // line.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(U' ', start);
        if (end == std::u32string::npos) end = paragraph.size();
        const std::u32string word = paragraph.substr(start, end - start);
        const std::u32string joined = line.empty() ? word : line + U' ' + word;
        // The first word of a line is taken without measuring: a word wider than the limit stands
        // alone on its line and is not split.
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
    // No lines and no quads come back for a height of zero or less, which would give no usable
    // scale.
    if (lineHeightPx <= 0.0f) return layout;
    const float scale = lineHeightPx / font.bakedLineHeight();
    layout.scale = scale;
    const std::u32string text = decodeUtf8(utf8);
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // Empty text gives one empty line, and a newline at the end adds another, so both take up
    // height.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        const std::u32string paragraph = text.substr(start, end - start);
        if (wrap && box.width() > 0.0f) {
            // The box is converted to baked pixels, the unit of measure: a width of 300 at scale
            // 0.5 allows 600.
            breakLines(font, paragraph, box.width() / scale, lines);
        } else {
            lines.push_back(paragraph);
        }
        start = end + 1;
    }
    const float advance = lineHeightPx + font.lineGap() * scale;
    // The gap after the last line does not count. Three lines of 20 with a scaled gap of 4 give 24
    // * 3 - 4 = 68.
    const float total = advance * static_cast<float>(lines.size()) - font.lineGap() * scale;
    float top = box.min.y;
    if (vertical == VerticalAlign::Middle) top = box.centre().y - total * 0.5f;
    if (vertical == VerticalAlign::Bottom) top = box.max.y - total;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::u32string& line = lines[l];
        layout.lines.push_back(encodeUtf8(line));
        const float width = measure(font, line) * scale;
        float penX = box.min.x;
        if (horizontal == HorizontalAlign::Center) penX = box.centre().x - width * 0.5f;
        if (horizontal == HorizontalAlign::Right) penX = box.max.x - width;
        // Rounded to a whole pixel, so the characters of a line share one baseline that does not
        // fall between pixels.
        const float baseline =
            std::round(top + advance * static_cast<float>(l) + font.ascent() * scale);
        for (std::size_t i = 0; i < line.size(); ++i) {
            const Glyph& g = font.glyph(line[i]);
            // A character without a picture, such as a space, adds no quad but still moves the
            // pen.
            if (g.size.x > 0.0f) {
                TextQuad q;
                // The offset leads from the pen on the baseline to the picture's top left corner,
                // with the padding included; y grows downwards, so it is usually negative there.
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
