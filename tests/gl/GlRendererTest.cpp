// The GL renderer on a real OpenGL ES 3 context (offscreen, llvmpipe when there is no GPU):
// what reaches the pixels. Desktop only; the logic of what is drawn is tested headless in
// tests/render.
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "graphics/TextureLibrary.h"
#include "render/Renderer.h"
#include "scene/Assets.h"
#include "scene/Scene.h"
#include "shot/OffscreenGl.h"
#include "support/EngineFixture.h"
#include "ui/Panel.h"

namespace rb {
namespace {

constexpr int kW = 160;
constexpr int kH = 120;

struct Rgb {
    float r, g, b;
};

class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gl_.open(kW, kH)) GTEST_SKIP() << "no OpenGL ES 3 context: " << gl_.error();
        renderer_ = makeGlRenderer();
        ASSERT_TRUE(renderer_->init());
    }

    // Whatever a test drew, the GL must not have refused any of it: a refused call (a uniform
    // set on the wrong program, say) changes nothing on the screen and says so only here.
    void TearDown() override {
        if (renderer_) {
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        }
    }

    // A camera at the origin looking along +Z, and the test's objects.
    Scene& load(const std::string& objects) {
        return fixture_.loadSceneText(R"({"objects": [{"name": "Eye", "tag": "MainCamera",
            "components": [{"type": "Camera", "fieldOfViewDeg": 60}]})" +
                                      objects + "]}");
    }

    void draw(const Scene& scene) {
        renderer_->drawFrame(scene, kW, kH);
        pixels_ = renderer_->readPixels(kW, kH);
    }

    // The colour at a point, x and y from 0 to 1 across and down the picture.
    Rgb at(float x, float y) const {
        const int px = static_cast<int>(x * (kW - 1));
        const int py = static_cast<int>(y * (kH - 1));
        const std::size_t i =
            (static_cast<std::size_t>(py) * kW + static_cast<std::size_t>(px)) * 4;
        return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f};
    }

    OffscreenGl gl_;
    test::EngineFixture fixture_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::uint8_t> pixels_;
};

// A flat square 2 units across, 3 ahead of the camera, turned by `yaw`.
std::string square(const std::string& material, float yaw) {
    return R"(, {"name": "Square", "position": [0, 0, 3], "rotation": [0, )" + std::to_string(yaw) +
           R"(, 0], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "quad",
           "material": ")" +
           material + R"("}]})";
}

TEST_F(GlRendererTest, SkyAboveMeadowBelowAndTheSquareFacingUsInTheMiddle) {
    draw(load(square("CrocodileSkin", 0.0f)));
    // Deeper blue overhead than at the horizon, and where no land is drawn a meadow below it.
    const Rgb sky = at(0.5f, 0.02f);
    const Rgb horizon = at(0.02f, 0.47f);
    const Rgb below = at(0.02f, 0.98f);
    EXPECT_GT(sky.b, sky.r + 0.3f);
    EXPECT_LT(sky.r, horizon.r - 0.1f);
    EXPECT_GT(below.g, below.b);
    const Rgb middle = at(0.5f, 0.5f);
    EXPECT_GT(middle.r, middle.b + 0.1f);  // the brown skin
    EXPECT_GT(renderer_->stats().worldDrawCalls, 1);
}

TEST_F(GlRendererTest, AFaceTurnedAwayIsNotDrawn) {
    // One-sided: from behind, the square is culled and the picture is as if it were not there.
    draw(load(""));
    const Rgb empty = at(0.5f, 0.5f);
    draw(load(square("CrocodileSkin", 180.0f)));
    const Rgb behind = at(0.5f, 0.5f);
    EXPECT_NEAR(behind.r, empty.r, 0.01f);
    EXPECT_NEAR(behind.g, empty.g, 0.01f);
    EXPECT_NEAR(behind.b, empty.b, 0.01f);
}

TEST_F(GlRendererTest, TheSharedSkinChangesEveryModelThatWearsIt) {
    Scene& scene = load(square("CrocodileSkin", 0.0f));
    Material& skin = *fixture_.engine().assets().material("CrocodileSkin");
    const TextureRef before = skin.mainTexture;
    skin.mainTexture.name = "croc_blue";
    draw(scene);
    skin.mainTexture = before;
    const Rgb middle = at(0.5f, 0.5f);
    EXPECT_GT(middle.b, middle.r + 0.1f);
}

// A resting host asks for a frame only when its picture changed, or was not whole yet.
TEST_F(GlRendererTest, AnUnchangedPictureIsDrawnOnceAndAWaitingTextureDrawsItAgain) {
    Scene& scene = load(square("CrocodileSkin", 0.0f));
    renderer_->setTexturesPerFrame(0);
    EXPECT_TRUE(renderer_->drawFrameIfChanged(scene, kW, kH));
    EXPECT_TRUE(renderer_->drawFrameIfChanged(scene, kW, kH)) << "the skin is still to come";
    renderer_->setTexturesPerFrame(1);
    EXPECT_TRUE(renderer_->drawFrameIfChanged(scene, kW, kH)) << "its turn came";
    EXPECT_FALSE(renderer_->drawFrameIfChanged(scene, kW, kH));
    EXPECT_FALSE(renderer_->drawFrameIfChanged(scene, kW, kH));
    scene.find("Square")->setPosition({0.2f, 0.0f, 3.0f});
    EXPECT_TRUE(renderer_->drawFrameIfChanged(scene, kW, kH)) << "the square moved";
    renderer_->setWorldScale(0.5f);
    EXPECT_TRUE(renderer_->drawFrameIfChanged(scene, kW, kH)) << "the world's scale changed";
    EXPECT_TRUE(renderer_->drawFrameIfChanged(scene, kW, kH / 2)) << "the screen's size changed";
}

// The browser allows no painting in its first frame and one texture a frame after that.
TEST_F(GlRendererTest, PastTheAllowanceASkinShowsPlainUntilItsTurnAndTheRestArePaintedAhead) {
    Scene& scene = load(square("CrocodileSkin", 0.0f));
    renderer_->setTexturesPerFrame(0);
    draw(scene);
    const Rgb plain = at(0.5f, 0.5f);
    EXPECT_LT(std::abs(plain.r - plain.b), 0.1f) << "the skin is not painted yet";
    renderer_->setTexturesPerFrame(1);
    draw(scene);
    const Rgb painted = at(0.5f, 0.5f);
    EXPECT_GT(painted.r, painted.b + 0.1f) << "its turn came: the brown skin";
    // Frames that paint nothing they draw paint the library's other textures one by one, so
    // a skin nobody has drawn yet is ready when, with no allowance left, it is first drawn.
    for (std::size_t i = 0; i < textureNames().size(); ++i) draw(scene);
    Material& skin = *fixture_.engine().assets().material("CrocodileSkin");
    const TextureRef before = skin.mainTexture;
    skin.mainTexture.name = "croc_blue";
    renderer_->setTexturesPerFrame(0);
    draw(scene);
    skin.mainTexture = before;
    const Rgb blue = at(0.5f, 0.5f);
    EXPECT_GT(blue.b, blue.r + 0.1f);
}

// The browser's first picture is the interface alone, so it need not wait for the world's
// shaders; the world comes once they are checked.
TEST_F(GlRendererTest, TheInterfaceComesAloneOverTheSkyUntilTheWorldIsReleased) {
    renderer_ = makeGlRenderer();
    renderer_->holdWorldBack();
    ASSERT_TRUE(renderer_->init());
    Scene& scene = load(square("CrocodileSkin", 0.0f) + R"(,
        {"name": "Cover", "components": [{"type": "Panel"}], "children": [{"name": "Badge",
        "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0.25, 0.25]},
                       {"type": "Sprite", "colour": "#00ff00"}]}]})");
    draw(scene);
    EXPECT_EQ(renderer_->stats().worldDrawCalls, 0);
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 1);
    const Rgb held = at(0.5f, 0.5f);
    EXPECT_GT(held.b, held.r + 0.1f) << "sky where the square will be";
    EXPECT_GT(at(0.1f, 0.9f).g, 0.9f) << "the interface is there";
    ASSERT_TRUE(renderer_->releaseWorld());
    draw(scene);
    EXPECT_GT(renderer_->stats().worldDrawCalls, 1);
    const Rgb square = at(0.5f, 0.5f);
    EXPECT_GT(square.r, square.b + 0.1f) << "the brown skin";
}

TEST_F(GlRendererTest, InterfaceDrawsOnTopAndAHiddenPanelDrawsNothing) {
    Scene& scene = load(square("CrocodileSkin", 0.0f) +
                        R"(, {"name": "Cover", "components": [{"type": "Panel"}],
        "children": [{"name": "Backdrop", "components": [{"type": "Sprite", "colour": "#00ff00"}]}]})");
    draw(scene);
    Rgb middle = at(0.5f, 0.5f);
    EXPECT_GT(middle.g, 0.9f);
    EXPECT_LT(middle.r, 0.1f);
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 1);
    scene.find("Cover")->getComponent<Panel>()->alpha = 0.0f;
    draw(scene);
    middle = at(0.5f, 0.5f);
    EXPECT_GT(middle.r, middle.b + 0.1f);
    EXPECT_EQ(renderer_->stats().uiDrawCalls, 0);
}

// Below full scale the world is drawn into a picture of its own and stretched over the screen,
// and so it is at any scale on a screen with no depth buffer (a browser on a dense screen). Either
// way the picture must land on the host's own framebuffer, nearer things must hide farther ones
// whichever is drawn first, and the interface must be on top.
TEST(GlRendererScreens, TheWorldLandsOnTheHostsScreenAtAnyScaleWithOrWithoutItsDepthBuffer) {
    struct Case {
        const char* name;
        float worldScale;
        bool screenDepth;
    };
    const Case cases[] = {
        {"full scale", 1.0f, true},
        {"half scale", 0.5f, true},
        {"full scale, no depth on screen", 1.0f, false},
        {"a third, no depth on screen", 0.33f, false},
    };
    const std::string nearSquare = square("CrocodileSkin", 0.0f);
    const std::string farSquare = R"(, {"name": "Far", "position": [0, 0, 6], "scale": [6, 6, 6],
        "components": [{"type": "MeshRenderer", "mesh": "quad", "material": "HumanBlack"}]})";
    const std::string strip = R"(, {"name": "Strip", "components": [{"type": "Panel"}],
        "children": [{"name": "Green", "components": [{"type": "UiRect", "anchorMin": [0, 0],
        "anchorMax": [0.1, 1]}, {"type": "Sprite", "colour": "#00ff00"}]}]})";
    for (const Case& c : cases) {
        for (const bool nearFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (nearFirst ? ", near first" : ", far first"));
            OffscreenGl gl;
            if (!gl.open(kW, kH, c.screenDepth))
                GTEST_SKIP() << "no OpenGL ES 3 context: " << gl.error();
            const std::unique_ptr<Renderer> renderer = makeGlRenderer();
            ASSERT_TRUE(renderer->init());
            renderer->setWorldScale(c.worldScale);
            test::EngineFixture fixture;
            const Scene& scene = fixture.loadSceneText(
                R"({"objects": [{"name": "Eye", "tag": "MainCamera",
                "components": [{"type": "Camera", "fieldOfViewDeg": 60}]})" +
                (nearFirst ? nearSquare + farSquare : farSquare + nearSquare) + strip + "]}");
            GLint screen = 0;
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
            renderer->drawFrame(scene, kW, kH);
            // Read the host's framebuffer, whichever the renderer left bound.
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
            const std::vector<std::uint8_t> pixels = renderer->readPixels(kW, kH);
            const auto at = [&pixels](float x, float y) {
                const std::size_t i = (static_cast<std::size_t>(y * (kH - 1)) * kW +
                                       static_cast<std::size_t>(x * (kW - 1))) *
                                      4;
                return Rgb{pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
            };
            const Rgb middle = at(0.5f, 0.5f);
            EXPECT_GT(middle.r, middle.b + 0.1f);  // the near square's brown skin
            const Rgb sky = at(0.5f, 0.02f);
            EXPECT_GT(sky.b, sky.r + 0.3f);
            const Rgb left = at(0.03f, 0.5f);
            EXPECT_GT(left.g, 0.9f);
            EXPECT_LT(left.r, 0.1f);
        }
    }
}

TEST_F(GlRendererTest, CountsWhatTheNullRendererCounts) {
    fixture_.engine().loadSceneNow(12);
    fixture_.frames(10);
    renderer_->drawFrame(fixture_.engine().scene(), kW, kH);
    const std::unique_ptr<Renderer> counting = makeNullRenderer();
    counting->drawFrame(fixture_.engine().scene(), kW, kH);
    EXPECT_EQ(renderer_->stats().drawCalls, counting->stats().drawCalls);
    EXPECT_EQ(renderer_->stats().triangles, counting->stats().triangles);
}

}  // namespace
}  // namespace rb
