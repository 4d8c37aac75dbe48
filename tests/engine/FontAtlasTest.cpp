// The interface font's baked atlas: what the build writes must draw every label exactly as the
// font baked at run time would, and an atlas that is not whole must never be drawn from.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "graphics/Font.h"
#include "scene/Assets.h"
#include "support/EngineOnlyFixture.h"

namespace rb {
namespace {

const std::filesystem::path kFontFile = Assets::defaultRoot() / "fonts" / "DejaVuSans-Bold.ttf";

const Font& baked() {
    static const std::unique_ptr<Font> font = Font::bakeFile(kFontFile);
    EXPECT_NE(font, nullptr);
    return *font;
}

void write(const std::filesystem::path& file, const std::string& bytes) {
    std::FILE* out = std::fopen(file.string().c_str(), "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

// Every quad of a label, in order, as the player would see it: positions and atlas corners.
void expectSameLayout(const Font& a, const Font& b, const std::string& text) {
    const ScreenRect box{{10.0f, 10.0f}, {300.0f, 200.0f}};
    const TextLayout left =
        layoutText(a, text, 27.0f, box, HorizontalAlign::Center, VerticalAlign::Middle, true);
    const TextLayout right =
        layoutText(b, text, 27.0f, box, HorizontalAlign::Center, VerticalAlign::Middle, true);
    ASSERT_EQ(left.quads.size(), right.quads.size()) << text;
    EXPECT_EQ(left.lines, right.lines) << text;
    for (std::size_t i = 0; i < left.quads.size(); ++i) {
        EXPECT_EQ(left.quads[i].min, right.quads[i].min) << text << " quad " << i;
        EXPECT_EQ(left.quads[i].max, right.quads[i].max) << text << " quad " << i;
        EXPECT_EQ(left.quads[i].uvMin, right.quads[i].uvMin) << text << " quad " << i;
        EXPECT_EQ(left.quads[i].uvMax, right.quads[i].uvMax) << text << " quad " << i;
    }
}

TEST(FontAtlas, ReadBackDrawsEveryLabelAsTheBakedFont) {
    const std::unique_ptr<Font> read = Font::fromAtlas(baked().atlasFile());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->atlas().width, baked().atlas().width);
    EXPECT_EQ(read->atlas().height, baked().atlas().height);
    EXPECT_EQ(read->atlas().rgba, baked().atlas().rgba);
    EXPECT_EQ(read->bakedLineHeight(), baked().bakedLineHeight());
    // Kerned pairs (AV, To, Yo), signs outside ASCII next to letters, and a character the atlas
    // lacks, which draws as "?".
    for (const std::string text :
         {"AVATAR Today: Yo-yo WAVE", "Level 12 \u2192 \u2605\u2605\u2606",
          "\u201CRiverbite\u201D \u2014 it\u2019s free", "snow \u2744 here"}) {
        expectSameLayout(baked(), *read, text);
    }
}

TEST(FontAtlas, AtlasThatIsNotWholeIsRefused) {
    const std::string whole = baked().atlasFile();
    const struct {
        const char* what;
        std::function<std::string(std::string)> spoil;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"another kind of file", [](std::string b) { return b.replace(0, 4, "PNG "); }},
        {"baked at another size",
         [](std::string b) {
             const float other = Font::kBakePx * 2.0f;
             return b.replace(8, sizeof(float), reinterpret_cast<const char*>(&other),
                              sizeof(float));
         }},
        {"cut inside the glyphs", [](std::string b) { return b.substr(0, 200); }},
        {"cut inside the pixels", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"with bytes after the pixels", [](std::string b) { return b + "x"; }},
        {"claiming a huge atlas",
         [](std::string b) {
             const std::int32_t huge = 1 << 30;
             return b.replace(28, sizeof(huge), reinterpret_cast<const char*>(&huge), sizeof(huge));
         }},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Font::fromAtlas(c.spoil(whole)), nullptr) << c.what;
    }
}

TEST(FontAtlas, LoadingPrefersAWholeAtlasAndBakesPastABrokenOne) {
    const std::filesystem::path dir = test::makeTempDirectory("font-atlas");
    // An atlas with no font beside it: the game draws from the atlas alone.
    write(dir / "Alone.atlas", baked().atlasFile());
    const Font* alone = Font::load(dir / "Alone.ttf");
    ASSERT_NE(alone, nullptr);
    expectSameLayout(baked(), *alone, "I Accept");
    // A broken atlas beside the real font: the font is baked as if the atlas were not there.
    std::filesystem::copy_file(kFontFile, dir / "Broken.ttf");
    write(dir / "Broken.atlas", baked().atlasFile().substr(0, 100));
    const Font* broken = Font::load(dir / "Broken.ttf");
    ASSERT_NE(broken, nullptr);
    expectSameLayout(baked(), *broken, "I Accept");
    // Neither: no font, and the labels go without text rather than the game stopping.
    EXPECT_EQ(Font::load(dir / "Missing.ttf"), nullptr);
}

}  // namespace
}  // namespace rb
