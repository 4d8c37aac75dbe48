// The levels' water surface: its texture scrolls with game time on a copy of its material,
// and it asks the main camera for the depth it draws with.
#include <gtest/gtest.h>

#include <string>

#include "base/Log.h"
#include "cameras/WaterScroller.h"
#include "graphics/MeshRenderer.h"
#include "support/EngineFixture.h"
#include "view/Camera.h"

namespace rb {
namespace {

// Each test loads a small scene from JSON text into a fresh engine, steps it by whole frames, then
// compares the water renderer's material offset or the camera's depth flags with the expected
// values. The expected offsets come from the engine's clock, so time is read only after the frames
// have run.
class WaterTest : public ::testing::Test {
protected:
    Material& shared(const char* name) { return *fixture.engine().assets().material(name); }

    test::EngineFixture fixture;
};

// Has no enclosing brackets, so tests can append further objects after a comma. Mode 4 is set
// beforehand so that a scroller overwriting the flags, instead of adding depth to them, would be
// caught.
constexpr const char* kMainCamera =
    R"({"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera", "depthTextureMode": 4}]})";

TEST_F(WaterTest, ScrollsItsOwnMaterialWithGameTime) {
    // Game time counts from the start of the program, so measure from where it stands.
    fixture.loadObjects(std::string(kMainCamera) + R"(, {"name": "Water", "components": [
        {"type": "MeshRenderer", "mesh": "quad", "material": "CrocodileSkin"},
        {"type": "WaterScroller"}]})");
    // Copied by value, because shared() returns a reference to the live asset.
    const Vec2 sharedOffset = shared("CrocodileSkin").mainTextureOffset;
    fixture.frames(6000);  // 100 seconds
    const double t = fixture.engine().time();
    const auto& renderer = *fixture.object("Water").getComponent<MeshRenderer>();
    ASSERT_TRUE(renderer.hasOwnMaterial());
    const Vec2 offset = renderer.drawnMaterial()->mainTextureOffset;
    EXPECT_NEAR(offset.x, t * 0.01, 1e-3);
    EXPECT_NEAR(offset.y, t * 0.1, 1e-3);
    EXPECT_NEAR(t, 100.0, 1e-3);
    EXPECT_NEAR(offset.x, 1.0, 2e-3);
    // The offset is not wrapped into 0..1: 100 s at 0.1 per second reads 10.
    EXPECT_NEAR(offset.y, 10.0, 2e-3);
    EXPECT_EQ(shared("CrocodileSkin").mainTextureOffset, sharedOffset) << "the asset is left alone";
}

TEST_F(WaterTest, AsksTheMainCameraForDepthAndKeepsItsOtherFlags) {
    fixture.loadObjects(std::string(kMainCamera) + R"(, {"name": "Water", "components": [
        {"type": "MeshRenderer", "mesh": "quad", "material": "CrocodileSkin"},
        {"type": "WaterScroller"}]})");
    fixture.frames(1);
    EXPECT_EQ(fixture.object("Main").getComponent<Camera>()->depthTextureMode,
              kDepthTextureDepth | kDepthTextureMotionVectors);
}

TEST_F(WaterTest, StillScrollsWithoutAMainCamera) {
    fixture.loadObjects(R"({"name": "Water", "components": [
        {"type": "MeshRenderer", "mesh": "quad", "material": "CrocodileSkin"},
        {"type": "WaterScroller", "scrollSpeed": 1}]})");
    // Two frames are about 0.033 s, enough to tell speed 1 from the default 0.1, which would give
    // about 0.003.
    fixture.frames(2);
    const double t = fixture.engine().time();
    const Vec2 offset =
        fixture.object("Water").getComponent<MeshRenderer>()->drawnMaterial()->mainTextureOffset;
    EXPECT_NEAR(offset.y, t, 1e-3);
    EXPECT_TRUE(engineLog().takeWarnings().empty());
}

}  // namespace
}  // namespace rb
