// The estimate of the pixels a frame shades, on small scenes whose pictures are easy to work out
// by hand: a camera at the origin looking along +Z at squares 2 units across.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "render/Frame.h"
#include "render/FrameBuilder.h"
#include "render/ShadingEstimate.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

constexpr int kW = 640;
constexpr int kH = 480;

std::string square(const std::string& name, float z) {
    return R"(, {"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) +
           R"(], "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "mesh": "quad",
           "material": "CrocodileSkin"}]})";
}

// The pixels a square 2 across covers at distance z, seen through a 60 degree lens.
double squarePixels(float z) {
    const double side = 2.0 / (2.0 * z * std::tan(30.0 * 3.14159265 / 180.0)) * kH;
    return side * side;
}

class ShadingEstimateTest : public ::testing::Test {
protected:
    Frame build(const std::string& objects) {
        Scene& scene = fixture.loadSceneText(R"({"objects": [{"name": "Eye", "tag": "MainCamera",
            "components": [{"type": "Camera", "fieldOfViewDeg": 60}]})" +
                                             objects + "]}");
        fixture.frames(1);
        Frame frame;
        builder.build(scene, kW, kH, frame);
        return frame;
    }

    test::EngineFixture fixture;
    FrameBuilder builder;
};

TEST_F(ShadingEstimateTest, NearestFirstShadesEachPixelOnceAndTheSkyFillsTheRest) {
    // A square at 3 hides all of one at 4, which looks smaller behind it.
    Frame frame = build(square("Near", 3.0f) + square("Far", 4.0f));
    const ShadingEstimate nearFirst = estimateShading(frame);
    EXPECT_NEAR(static_cast<double>(nearFirst.models), squarePixels(3.0f),
                0.05 * squarePixels(3.0f));
    EXPECT_NEAR(static_cast<double>(nearFirst.models + nearFirst.sky), kW * kH, 0.02 * kW * kH);
    EXPECT_NEAR(nearFirst.overdraw, 1.0, 0.02);

    // The two share a mesh and a material, so they are one draw of two instances, the nearer
    // first. Far first, the hidden square is shaded too, before the near one covers it.
    ASSERT_EQ(frame.world.batches.front().instanceCount, 2);
    const auto first = frame.world.instances.begin() + frame.world.batches.front().firstInstance;
    std::reverse(first, first + 2);
    const ShadingEstimate farFirst = estimateShading(frame);
    EXPECT_NEAR(static_cast<double>(farFirst.models - nearFirst.models), squarePixels(4.0f),
                0.05 * squarePixels(4.0f));
    EXPECT_GT(farFirst.overdraw, nearFirst.overdraw + 0.1);
}

TEST_F(ShadingEstimateTest, AFaceTurnedAwayShadesNothing) {
    const ShadingEstimate turned = estimateShading(build(R"(, {"name": "Back",
        "position": [0, 0, 3], "rotation": [0, 180, 0], "scale": [2, 2, 2], "components": [
        {"type": "MeshRenderer", "mesh": "quad", "material": "CrocodileSkin"}]})"));
    EXPECT_EQ(turned.models, 0);
    EXPECT_NEAR(static_cast<double>(turned.sky), kW * kH, 0.01 * kW * kH);
}

TEST_F(ShadingEstimateTest, ASmallerWorldShadesFewerPixelsAndItsStretchCoversTheScreen) {
    const Frame frame = build(square("Near", 3.0f));
    const ShadingEstimate full = estimateShading(frame, 1.0f);
    const ShadingEstimate half = estimateShading(frame, 0.5f);
    EXPECT_EQ(full.stretch, 0);
    EXPECT_EQ(half.stretch, kW * kH);
    EXPECT_NEAR(static_cast<double>(half.models + half.sky), kW * kH / 4.0, 0.02 * kW * kH);
    EXPECT_NEAR(static_cast<double>(half.models), full.models / 4.0, 0.06 * full.models);
}

TEST_F(ShadingEstimateTest, TheInterfaceCountsEveryPixelItCovers) {
    // A panel's sprite over the left half of the screen, on top of the sky.
    const ShadingEstimate frame = estimateShading(build(R"(, {"name": "Hud",
        "components": [{"type": "Panel"}], "children": [{"name": "Half", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0.5, 1]},
        {"type": "Sprite", "colour": "#336699"}]}]})"));
    EXPECT_NEAR(static_cast<double>(frame.interface), kW * kH / 2.0, 0.02 * kW * kH);
    EXPECT_NEAR(frame.overdraw, 1.5, 0.03);
}

}  // namespace
}  // namespace rb
