// Drawing the interface: text laid out in its label's rectangle, and the toolkit's elements
// turned into quads and as few draws as the textures allow.
#include <gtest/gtest.h>

#include <algorithm>

#include "graphics/Font.h"
#include "render/Frame.h"
#include "render/UiFrame.h"
#include "scene/Assets.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"
#include "ui/Joystick.h"
#include "ui/Panel.h"

namespace rb {
namespace {

const Font& font() {
    const Font* f = Font::load(Assets::defaultRoot() / "fonts" / "DejaVuSans-Bold.ttf");
    EXPECT_NE(f, nullptr);
    return *f;
}

float left(const TextLayout& t) {
    float x = 1e9f;
    for (const TextQuad& q : t.quads) x = std::min(x, q.min.x);
    return x;
}
float right(const TextLayout& t) {
    float x = -1e9f;
    for (const TextQuad& q : t.quads) x = std::max(x, q.max.x);
    return x;
}

const ScreenRect kBox{{100.0f, 100.0f}, {400.0f, 300.0f}};
const std::string kHint = "Caught 5 Different Targets For Crocodile best Feed !";

TEST(TextLayout, LongTextWrapsBetweenWordsInsideItsRectangle) {
    const TextLayout wrapped = layoutText(font(), kHint, 32.0f, kBox, HorizontalAlign::Center,
                                          VerticalAlign::Middle, true);
    ASSERT_GE(wrapped.lines.size(), 2u);
    std::string rejoined;
    for (const std::string& line : wrapped.lines) rejoined += (rejoined.empty() ? "" : " ") + line;
    EXPECT_EQ(rejoined, kHint);
    EXPECT_GE(left(wrapped), kBox.min.x - 2.0f);
    EXPECT_LE(right(wrapped), kBox.max.x + 2.0f);

    const TextLayout oneLine = layoutText(font(), kHint, 32.0f, kBox, HorizontalAlign::Center,
                                          VerticalAlign::Middle, false);
    EXPECT_EQ(oneLine.lines.size(), 1u);
    EXPECT_GT(right(oneLine) - left(oneLine), kBox.width());
    // Every letter drawn, spaces aside.
    EXPECT_EQ(oneLine.quads.size(),
              static_cast<std::size_t>(
                  std::count_if(kHint.begin(), kHint.end(), [](char c) { return c != ' '; })));
}

TEST(TextLayout, AlignsInItsRectangle) {
    struct Case {
        HorizontalAlign horizontal;
        VerticalAlign vertical;
    };
    for (const Case c : {Case{HorizontalAlign::Left, VerticalAlign::Top},
                         Case{HorizontalAlign::Center, VerticalAlign::Middle},
                         Case{HorizontalAlign::Right, VerticalAlign::Bottom}}) {
        const TextLayout t =
            layoutText(font(), "Level 12", 40.0f, kBox, c.horizontal, c.vertical, true);
        float top = 1e9f, bottom = -1e9f;
        for (const TextQuad& q : t.quads) {
            top = std::min(top, q.min.y);
            bottom = std::max(bottom, q.max.y);
        }
        const float pad = 8.0f;  // the atlas's distance margin round each letter
        switch (c.horizontal) {
            case HorizontalAlign::Left:
                EXPECT_NEAR(left(t), kBox.min.x, pad);
                EXPECT_NEAR(top, kBox.min.y, pad);
                break;
            case HorizontalAlign::Center:
                EXPECT_NEAR((left(t) + right(t)) * 0.5f, kBox.centre().x, 2.0f);
                EXPECT_NEAR((top + bottom) * 0.5f, kBox.centre().y, pad);
                break;
            case HorizontalAlign::Right:
                EXPECT_NEAR(right(t), kBox.max.x, pad);
                EXPECT_NEAR(bottom, kBox.max.y,
                            pad + 10.0f);  // below the baseline hangs the descent
                break;
        }
    }
}

TEST(TextLayout, NewlinesBreakLinesAndBadBytesShowAsQuestionMarks) {
    EXPECT_EQ(layoutText(font(), "Well done!\nLevel 2", 30.0f, kBox, HorizontalAlign::Left,
                         VerticalAlign::Top, false)
                  .lines.size(),
              2u);
    struct Case {
        std::string utf8;
        std::u32string decoded;
    };
    const Case cases[] = {
        {"Caf\xC3\xA9", U"Caf\u00E9"},
        {"\xE2\x82\xAC"
         "5",
         U"\u20AC"
         "5"},
        {"a\xC3", U"a?"},  // cut short
        {"\xFF"
         "b",
         U"?b"},                   // not a start byte
        {"\xE2\x28\xA1", U"?(?"},  // a broken continuation
    };
    for (const Case& c : cases) EXPECT_EQ(decodeUtf8(c.utf8), c.decoded) << c.utf8;
    // A character the atlas lacks draws as "?".
    EXPECT_EQ(font().glyph(U'\u4E00').uvMin, font().glyph(U'?').uvMin);
}

class InterfaceFrameTest : public ::testing::Test {
protected:
    // A panel with a half-full health bar and a caption, a hidden panel, and a joystick.
    Scene& load(const std::string& extra = "") {
        return fixture.loadSceneText(R"({"objects": [
          {"name": "Hud", "components": [{"type": "Panel"}], "children": [
            {"name": "Bar", "components": [
              {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [20, -60], "offsetMax": [420, -20]},
              {"type": "Sprite", "colour": "#cc2222", "fillAmount": 0.5}]},
            {"name": "Caption", "components": [
              {"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "offsetMin": [-200, -30], "offsetMax": [200, 30]},
              {"type": "Label", "text": "Pause"}]})" +
                                     extra + R"(]},
          {"name": "Hidden", "components": [{"type": "Panel", "alpha": 0}], "children": [
            {"name": "Secret", "components": [{"type": "Sprite"}, {"type": "Label", "text": "Secret"}]}]},
          {"name": "Stick", "components": [{"type": "Joystick"}]}]})");
    }

    UiFrame frame(const Scene& scene) {
        UiFrame out;
        buildUiFrame(scene, 1280, 720, &font(), out);
        return out;
    }

    test::EngineFixture fixture;
};

TEST_F(InterfaceFrameTest, HiddenPanelsDrawNothingAndTheJoystickOnlyWhileActive) {
    Scene& scene = load();
    const UiFrame shown = frame(scene);
    // The bar, five letters, and the joystick's disc, ring, knob and knob ring.
    EXPECT_EQ(shown.quads, 1 + 5 + 4);
    scene.find("Hidden")->getComponent<Panel>()->alpha = 1.0f;
    EXPECT_EQ(frame(scene).quads, shown.quads + 1 + 6);
    scene.find("Hidden")->getComponent<Panel>()->alpha = 0.0f;
    scene.find("Stick")->setActive(false);
    EXPECT_EQ(frame(scene).quads, shown.quads - 4);
}

// A resting stick is dimmed and ringed by a clock of dots, lit as far as the wait has gone.
TEST_F(InterfaceFrameTest, ARestingStickIsDimmedAndRingedByDotsLitAsFarAsItsWait) {
    Scene& scene = load();
    const UiFrame working = frame(scene);
    Joystick& stick = *scene.find("Stick")->getComponent<Joystick>();
    stick.restProgress = 0.25f;
    const UiFrame resting = frame(scene);
    ASSERT_EQ(resting.quads, working.quads + 24) << "the stick and 24 dots";
    // The stick's disc (first of its quads) is fainter.
    const std::size_t disc = static_cast<std::size_t>(1 + 5) * 4;
    EXPECT_LT(resting.vertices[disc].colour[3], working.vertices[disc].colour[3]);
    // A quarter of the dots are lit (opaque gold), the rest faint.
    int lit = 0;
    for (std::size_t q = working.quads; q < static_cast<std::size_t>(resting.quads); ++q) {
        lit += resting.vertices[q * 4].colour[3] > 200 ? 1 : 0;
    }
    EXPECT_EQ(lit, 6);
}

TEST_F(InterfaceFrameTest, ASpriteDrawsAsFarAsItsFillAmount) {
    Scene& scene = load();
    const UiFrame f = frame(scene);
    // The bar is the first quad: 400 reference pixels wide at scale 1, half of it filled, plus
    // a pixel of soft edge each side.
    const float width = f.vertices[1].position.x - f.vertices[0].position.x;
    EXPECT_NEAR(width, 200.0f + 2.0f, 0.01f);
    EXPECT_EQ(f.vertices[0].params.x, static_cast<float>(UiFill::RoundedRect));
}

TEST_F(InterfaceFrameTest, ShapesAndTextShareOneDrawUntilATextureComesBetween) {
    EXPECT_EQ(frame(load()).batches.size(), 1u);
    // A textured image after the caption, then more text: three draws.
    Scene& scene = load(R"(,
            {"name": "Icon", "components": [{"type": "Sprite", "texture": "croc_green"}]},
            {"name": "More", "components": [{"type": "Label", "text": "Go"}]})");
    const UiFrame f = frame(scene);
    ASSERT_EQ(f.batches.size(), 3u);
    EXPECT_EQ(f.batches[0].texture, kFontTexture);
    EXPECT_EQ(f.batches[1].texture, "croc_green");
    EXPECT_EQ(f.batches[2].texture, kFontTexture);
    int indices = 0;
    for (const UiBatch& b : f.batches) indices += b.indexCount;
    EXPECT_EQ(indices, static_cast<int>(f.indices.size()));
}

}  // namespace
}  // namespace rb
