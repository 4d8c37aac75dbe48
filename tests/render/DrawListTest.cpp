// The world's draw list, built from small scenes the way the game loads them: what is drawn,
// what is left out, how draws merge, and the order they come in.
#include <gtest/gtest.h>

#include <algorithm>

#include "anim/Animation.h"
#include "content/Models.h"
#include "graphics/MeshRenderer.h"
#include "graphics/ModelLibrary.h"
#include "graphics/TerrainMesh.h"
#include "physics/Terrain.h"
#include "render/Frame.h"
#include "render/WorldDrawListBuilder.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"

namespace rb {
namespace {

// The extra text lands between the name and the components, so it can carry a position or "active"
// and has to end with its own comma.
std::string mesh(const std::string& name, const std::string& meshName, const std::string& material,
                 const std::string& extra = "") {
    return R"({"name": ")" + name + R"(", )" + extra +
           R"("components": [{"type": "MeshRenderer", "mesh": ")" + meshName +
           R"(", "material": ")" + material + R"("}]})";
}

// A camera at (0, 2, -10) looking along +Z, and whatever objects the test adds.
std::string sceneWith(const std::vector<std::string>& objects) {
    // The camera comes first and each further object is joined on with a comma in front, so an
    // empty list still gives valid JSON.
    std::string text = R"({"objects": [{"name": "Eye", "tag": "MainCamera", "position": [0, 2, -10],
                                        "components": [{"type": "Camera"}]})";
    for (const std::string& o : objects) text += ",\n" + o;
    return text + "]}";
}

// The pointers lead into the frame's own batches, so the frame must outlive them and its batch
// list must not change. An unknown mesh name gives an empty list.
std::vector<const DrawBatch*> batchesOf(const WorldFrame& frame, const std::string& meshName) {
    std::vector<const DrawBatch*> out;
    const Model* model = findModel(meshName);
    for (const DrawBatch& b : frame.batches) {
        if (model != nullptr && b.mesh.id == model->meshId) out.push_back(&b);
    }
    return out;
}

class DrawListTest : public ::testing::Test {
protected:
    // Loads the scene, runs one frame so that its components have started, and builds the list for
    // a 1280 by 720 view. The builder is kept between calls, so a test that builds twice also
    // checks that nothing carries over from the first frame.
    WorldFrame build(const std::string& sceneText) {
        Scene& scene = fixture.loadSceneText(sceneText);
        fixture.frames(1);
        WorldFrame frame;
        builder.build(scene, 1280, 720, frame);
        return frame;
    }

    test::EngineFixture fixture;
    WorldDrawListBuilder builder;
};

TEST_F(DrawListTest, StillMeshesWithOneMaterialDrawInOneInstancedCall) {
    const WorldFrame frame = build(sceneWith({
        mesh("Tree1", "tree", "Nature", R"("position": [-3, 0, 5], )"),
        mesh("Tree2", "tree", "Nature", R"("position": [3, 0, 5], )"),
        mesh("Tree3", "tree", "Nature", R"("position": [0, 0, 20], )"),
        mesh("Rock", "rock", "Nature", R"("position": [1, 0, 3], )"),
    }));
    const auto trees = batchesOf(frame, "tree");
    ASSERT_EQ(trees.size(), 1u);
    // One batch for the three trees. The rock shares their material but not their mesh, so it
    // needs a batch of its own.
    EXPECT_EQ(trees[0]->instanceCount, 3);
    EXPECT_EQ(batchesOf(frame, "rock").size(), 1u);
    // Counts the four objects, not the two batches they end up in.
    EXPECT_EQ(frame.itemsSeen, 4);
}

TEST_F(DrawListTest, WhatCannotBeSeenIsLeftOut) {
    const WorldFrame frame = build(sceneWith({
        mesh("Seen", "tree", "Nature", R"("position": [0, 0, 5], )"),
        mesh("BehindTheCamera", "tree", "Nature", R"("position": [0, 0, -40], )"),
        mesh("FarOffToTheSide", "tree", "Nature", R"("position": [200, 0, 5], )"),
        mesh("SwitchedOff", "tree", "Nature", R"("position": [1, 0, 5], "active": false, )"),
        R"({"name": "Parent", "active": false, "children": [)" +
            mesh("UnderAnInactiveParent", "tree", "Nature", R"("position": [2, 0, 5], )") + "]}",
        R"({"name": "Invisible", "position": [0, 0, 6], "components": [{"type": "MeshRenderer",
            "mesh": "tree", "material": "Nature", "visible": false}]})",
        R"({"name": "Disabled", "position": [0, 0, 6], "components": [{"type": "MeshRenderer",
            "mesh": "tree", "material": "Nature", "enabled": false}]})",
        mesh("NoSuchMesh", "dragon", "Nature", R"("position": [0, 0, 5], )"),
    }));
    const auto trees = batchesOf(frame, "tree");
    ASSERT_EQ(trees.size(), 1u);
    EXPECT_EQ(trees[0]->instanceCount, 1);
    // Of the eight objects one is drawn, and just the two outside the view count as culled: the
    // one behind the camera and the one far to the side. The other five are switched off, hidden
    // or without a mesh, and are not counted here.
    EXPECT_EQ(frame.itemsCulled, 2);
}

TEST_F(DrawListTest, AnObjectsOwnMaterialDrawsApartFromTheShared) {
    // Loaded by hand instead of through build(), because the material has to be changed between
    // loading and drawing.
    Scene& scene = fixture.loadSceneText(sceneWith({
        mesh("Tree1", "tree", "Nature", R"("position": [-3, 0, 5], )"),
        mesh("Tree2", "tree", "Nature", R"("position": [3, 0, 5], )"),
        mesh("Tree3", "tree", "Nature", R"("position": [0, 0, 8], )"),
    }));
    // The half offset marks Tree2's own material. If it changed the shared one instead, the three
    // trees would still merge into one batch.
    scene.find("Tree2")->getComponent<MeshRenderer>()->ownMaterial().mainTextureOffset = Vec2(0.5f);
    WorldFrame frame;
    builder.build(scene, 1280, 720, frame);
    const auto trees = batchesOf(frame, "tree");
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0]->instanceCount + trees[1]->instanceCount, 3);
    // The order of the two batches is not part of the rule, so the one with the offset may be
    // either of them.
    const bool ownFound = std::any_of(trees.begin(), trees.end(), [](const DrawBatch* b) {
        return b->instanceCount == 1 && b->material->mainTextureOffset == Vec2(0.5f);
    });
    EXPECT_TRUE(ownFound);
}

TEST_F(DrawListTest, AnimatedModelsArePosedFromTheNearestAnimation) {
    // The walker has its Animation on the direct parent. The swimmer has it two levels up, past an
    // object without one, so the search has to go on up the tree.
    const WorldFrame frame = build(sceneWith({
        R"({"name": "Walker", "position": [-2, 0, 4], "components": [{"type": "Animation", "clip": "Walk"}],
            "children": [)" +
            mesh("Body", "crocodile", "CrocodileSkin") + "]}",
        R"({"name": "Swimmer", "position": [2, 0, 4], "components": [{"type": "Animation", "clip": "Swim"}],
            "children": [{"name": "Inner", "children": [)" +
            mesh("Body", "crocodile", "CrocodileSkin") + "]}]}",
    }));
    const auto crocs = batchesOf(frame, "crocodile");
    ASSERT_EQ(crocs.size(), 2u);  // posed models do not merge
    const Model& model = *findModel("crocodile");
    for (const DrawBatch* b : crocs) {
        // Has to hold before the index is cast to an unsigned type and used to read the pose.
        ASSERT_GE(b->pose, 0);
        const Pose& drawn = frame.poses[static_cast<std::size_t>(b->pose)];
        // Column 3 of the instance matrix is the position. The walker stands at x -2 and the
        // swimmer at x 2, so the sign tells which model this batch belongs to, whatever the order
        // of the batches.
        const float x = frame.instances[static_cast<std::size_t>(b->firstInstance)][3].x;
        const Animation& animation =
            *fixture.engine().find(x < 0 ? "Walker" : "Swimmer")->getComponent<Animation>();
        Pose expected;
        // Poses the model again from the same clip and clip time. No frame has run since the list
        // was built, so the animation still holds the time that was drawn.
        poseModel(model, animation.clip, animation.clipTimeSeconds, 0.0f, 0.0f, expected);
        EXPECT_EQ(animation.clip, x < 0 ? "Walk" : "Swim");
        // Compares where the front left leg ends up, a part that moves with the clip, so a pose
        // taken from the other animal would show.
        EXPECT_LT(glm::distance(Vec3(drawn.parts[content::croc::LegFL][3]),
                                Vec3(expected.parts[content::croc::LegFL][3])),
                  1e-4f)
            << x;
    }
}

TEST_F(DrawListTest, SolidsNearestFirstThenSkyThenShadowsThenSeeThroughFarToNear) {
    // The near splash is listed before the far one, so a list that merely kept the scene's order
    // would fail the far-to-near check at the end.
    const WorldFrame frame = build(sceneWith({
        R"({"name": "Ground", "components": [{"type": "Terrain", "halfSize": 30, "waterAreas": [[-30, 10, 30, 20]]}]})",
        mesh("Tree", "tree", "Nature", R"("position": [0, 0, 5], )"),
        mesh("NearSplash", "splash", "Splash", R"("position": [0, 0, 2], )"),
        mesh("FarSplash", "splash", "Splash", R"("position": [0, 0, 12], )"),
    }));
    std::size_t sky = 0;
    std::size_t shadow = 0;
    for (std::size_t i = 0; i < frame.batches.size(); ++i) {
        if (frame.batches[i].shader == ShaderKind::Sky) sky = i;
        if (frame.batches[i].shader == ShaderKind::Shadow) shadow = i;
    }
    // Both indexes start at 0, so this fails when there is no sky at all as well as when it comes
    // first. A missing shadow fails on the next line.
    ASSERT_GT(sky, 0u);
    ASSERT_EQ(shadow, sky + 1);
    for (std::size_t i = 0; i < frame.batches.size(); ++i) {
        // Ties blending to the order: everything up to and including the sky is solid, and
        // everything after it, shadows included, is blended.
        EXPECT_EQ(frame.batches[i].blended, i > sky) << i;
    }
    // The land comes patch by patch: first the one under the camera (2 above it), then the tree
    // (15 away), and the patches beyond the tree after it.
    const auto tree = batchesOf(frame, "tree");
    ASSERT_EQ(tree.size(), 1u);
    // batchesOf returns pointers into this same vector, so the subtraction gives the tree's place
    // in the drawing order.
    const std::size_t treeAt = static_cast<std::size_t>(tree[0] - frame.batches.data());
    EXPECT_EQ(frame.batches.front().shader, ShaderKind::Terrain);
    EXPECT_GT(treeAt, 0u);
    // Looks for land between the tree and the sky. Together with the land at the very front, this
    // shows that the patches are sorted one by one among the other solids and not drawn as a
    // block.
    EXPECT_TRUE(std::any_of(frame.batches.begin() + static_cast<std::ptrdiff_t>(treeAt),
                            frame.batches.begin() + static_cast<std::ptrdiff_t>(sky),
                            [](const DrawBatch& b) { return b.shader == ShaderKind::Terrain; }));
    // After the shadows: the water (furthest of all), then the far splash, then the near one.
    std::vector<ShaderKind> tail;
    std::vector<float> z;
    for (std::size_t i = shadow + 1; i < frame.batches.size(); ++i) {
        tail.push_back(frame.batches[i].shader);
        z.push_back(frame.instances[static_cast<std::size_t>(frame.batches[i].firstInstance)][3].z);
    }
    ASSERT_EQ(tail.size(), 3u);
    EXPECT_EQ(tail[0], ShaderKind::Water);
    // The splashes stand at z 12 and z 2, and the camera looks along +Z, so the greater z is the
    // farther one and has to come first. z[0] belongs to the water and is not compared.
    EXPECT_GT(z[1], z[2]);
}

TEST_F(DrawListTest, OnlyTheLandInViewIsDrawn) {
    // Looking along +Z from the middle of the world, the land behind the camera is left out.
    const WorldFrame frame = build(
        R"({"objects": [{"name": "Eye", "tag": "MainCamera", "position": [0, 2, 0],
                         "components": [{"type": "Camera"}]},
                        {"name": "Ground", "components": [{"type": "Terrain", "halfSize": 30}]}]})");
    int drawn = 0;
    int patches = 0;
    for (const DrawBatch& b : frame.batches) {
        if (b.shader != ShaderKind::Terrain) continue;
        drawn += b.triangles;
        ++patches;
        // A draw with no indices would be a wasted call, so a patch left out must leave no empty
        // batch behind.
        EXPECT_GT(b.indexCount, 0);
    }
    const Terrain* terrain = sceneTerrain(fixture.engine().scene());
    ASSERT_NE(terrain, nullptr);
    const int whole = buildLandMesh(*terrain).triangleCount();
    // The land must come in more than one draw, or nothing could be left out.
    EXPECT_GT(patches, 1);
    EXPECT_GT(drawn, 0);
    // The camera stands in the middle, so about half the land is behind it. Three quarters leaves
    // room for patches that lie only partly in view.
    EXPECT_LT(drawn, whole * 3 / 4);
}

TEST_F(DrawListTest, FarFlatLandLosesDetailButTheBanksKeepIt) {
    // A river across the world at z 10 to 20; the camera high at the southern edge, looking
    // north over the flat land and the river.
    const WorldFrame frame = build(
        R"({"objects": [{"name": "Eye", "tag": "MainCamera", "position": [0, 12, -60],
                         "rotation": [12, 0, 0], "components": [{"type": "Camera"}]},
                        {"name": "Ground", "components": [{"type": "Terrain", "halfSize": 60,
                         "waterAreas": [[-60, 10, 60, 20]]}]}]})");
    const Terrain* terrain = sceneTerrain(fixture.engine().scene());
    ASSERT_NE(terrain, nullptr);
    std::vector<LandPatch> patches;
    // Builds the land again from the same terrain to learn where each patch's indices lie. The
    // comparisons below hold only if this gives the same layout as the mesh that was drawn.
    buildLandMesh(*terrain, &patches);
    // Repeats the camera's position from the scene above; the two have to be changed together.
    const Vec3 eye(0, 12, -60);
    // Neighbours at one level join into one draw, so a patch is drawn at a level when that
    // level's run lies inside one of the land's draws.
    const auto drawnAs = [&](const IndexRun& run) {
        // A run of 96 indices from 300 covers 300 to 396, which lies inside a draw of 400 from
        // 200, covering 200 to 600. A run that is only partly inside a draw does not count.
        return std::any_of(frame.batches.begin(), frame.batches.end(), [&](const DrawBatch& b) {
            return b.shader == ShaderKind::Terrain && b.firstIndex <= run.firstIndex &&
                   run.firstIndex + run.indexCount <= b.firstIndex + b.indexCount;
        });
    };
    int farFlat = 0;
    int bank = 0;
    for (const LandPatch& patch : patches) {
        const bool drawn = std::any_of(patch.levels.begin(), patch.levels.end(), drawnAs);
        // Flat means that even the coarsest level has an error of exactly zero, so drawing it
        // coarsely loses nothing.
        const bool flat = patch.boundsMax.y < 0.01f && patch.boundsMin.y > -2.0f &&
                          patch.errors[kLandLevels - 1] == 0.0f;
        // Patches that reach past the edge of the 60 by 60 half-size square are left out of both
        // checks.
        const bool inWorld = patch.boundsMin.x >= -60.0f && patch.boundsMax.x <= 60.0f &&
                             patch.boundsMin.z >= -60.0f && patch.boundsMax.z <= 60.0f;
        // Clamping the eye into the box gives the box's nearest point. For a flat patch over x 10
        // to 20 and z -10 to 0 that is (10, 0, -10), and its distance from (0, 12, -60) is about
        // 52.4, so it counts as far. An eye inside the box gives 0.
        const float distance =
            glm::distance(glm::clamp(eye, patch.boundsMin, patch.boundsMax), eye);
        if (drawn && inWorld && flat && distance > 45.0f) {
            ++farFlat;
            EXPECT_TRUE(drawnAs(patch.levels[kLandLevels - 1]));
        }
        // Picks the patches that touch the band from z 8 to 12 around the near bank at z 10. They
        // are about 70 from the camera, beyond the 45 at which flat land turns coarse, and still
        // have to be drawn at level 0.
        if (drawn && inWorld && patch.boundsMin.z < 12.0f && patch.boundsMax.z > 8.0f) {
            ++bank;
            EXPECT_TRUE(drawnAs(patch.levels[0]));
        }
    }
    // Without these two counts the test would pass even if the loop had found no patch to check.
    EXPECT_GT(farFlat, 0);
    EXPECT_GT(bank, 0);

    // A skirt hangs where two drawn neighbours thin their shared edge differently, and only
    // there: elsewhere it would be hidden triangles, and missing there a crack.
    const auto levelOf = [&](const LandPatch& patch) {
        // Goes from the finest level to the coarsest and returns the first that is drawn, or -1
        // when the patch is not in the picture.
        for (std::size_t level = 0; level < kLandLevels; ++level) {
            if (drawnAs(patch.levels[level])) return static_cast<int>(level);
        }
        return -1;
    };
    int skirts = 0;
    for (const LandPatch& patch : patches) {
        const int level = levelOf(patch);
        if (level < 0) continue;
        for (std::size_t e = 0; e < static_cast<std::size_t>(kLandEdges); ++e) {
            // A negative index means there is no patch on that side, and so no shared edge to
            // close.
            if (patch.neighbours[e] < 0) continue;
            const LandPatch& other = patches[static_cast<std::size_t>(patch.neighbours[e])];
            const int otherLevel = levelOf(other);
            if (otherLevel < 0) continue;
            // The edges are numbered so that opposite ones differ in the lowest bit: 0 faces 1 and
            // 2 faces 3. e ^ 1 is therefore the neighbour's side of the same edge. The steps are
            // compared and not the levels, since two levels can thin an edge alike and then need
            // no skirt.
            const bool differ = patch.edgeSteps[static_cast<std::size_t>(level)][e] !=
                                other.edgeSteps[static_cast<std::size_t>(otherLevel)][e ^ 1U];
            const IndexRun& skirt = patch.skirts[static_cast<std::size_t>(level)][e];
            EXPECT_EQ(drawnAs(skirt), differ);
            // The loop meets a shared edge once from either patch, so one mismatch adds two, and a
            // skirt is expected on both sides.
            skirts += differ ? 1 : 0;
        }
    }
    EXPECT_GT(skirts, 0);
}

TEST_F(DrawListTest, TheSceneCanBringItsOwnWaterSheet) {
    const std::string ground =
        R"({"name": "Ground", "components": [{"type": "Terrain", "halfSize": 30, "waterAreas": [[-30, 10, 30, 20]]}]})";
    auto waters = [](const WorldFrame& f) {
        return std::count_if(f.batches.begin(), f.batches.end(),
                             [](const DrawBatch& b) { return b.shader == ShaderKind::Water; });
    };
    // With nothing but the terrain, its water area supplies the one sheet.
    EXPECT_EQ(waters(build(sceneWith({ground}))), 1);
    const WorldFrame own =
        build(sceneWith({ground, R"({"name": "WaterSurface", "position": [0, -0.3, 0],
                                                        "children": [{"template": "WaterSurfaceModel"}]})"}));
    // Still one and not two: the scene's own sheet takes the place of the terrain's, so the water
    // is not blended over itself.
    ASSERT_EQ(waters(own), 1);
    for (const DrawBatch& b : own.batches) {
        if (b.shader != ShaderKind::Water) continue;
        EXPECT_EQ(b.material->name, "Water");
        // The height comes from the WaterSurface object, while the mesh is drawn by its child, so
        // the parent's position must be carried down.
        EXPECT_FLOAT_EQ(own.instances[static_cast<std::size_t>(b.firstInstance)][3].y, -0.3f);
    }
}

TEST_F(DrawListTest, SwimmersFloatAtTheSurfaceInsteadOfTheRiverbed) {
    // Deep water from z = 0 to 20; the crocodile stands on the bed, 1.2 below the land.
    const WorldFrame frame = build(sceneWith({
        R"({"name": "Ground", "components": [{"type": "Terrain", "halfSize": 30, "waterLevel": -0.3,
            "waterDepth": 1.2, "waterAreas": [[-30, 0, 30, 20]]}]})",
        R"({"name": "Rig", "position": [0, -1.2, 8], "components": [{"type": "Animation", "clip": "Swim"}],
            "children": [)" +
            mesh("Body", "crocodile", "CrocodileSkin") + "," +
            R"({"name": "Catch", "position": [0, 0.6, 2], "children": [{"template": "HumanRagdollModel"}]}]})",
        mesh("Boat", "boat", "BoatWood", R"("position": [4, 0.5, 10], )"),
    }));
    // The distance from the bed at -1.2 up to the model's floating height, which is its floatDepth
    // below the water at -0.3. With a floatDepth of 0.2 the lift would be 0.7, and the crocodile
    // would be drawn at -0.5.
    const float lift = -0.3f - findModel("crocodile")->floatDepth - (-1.2f);
    for (const char* name : {"crocodile", "human_limp"}) {
        const auto b = batchesOf(frame, name);
        ASSERT_EQ(b.size(), 1u) << name;
        const float y = frame.instances[static_cast<std::size_t>(b[0]->firstInstance)][3].y;
        // The catch in its jaws rises with it.
        EXPECT_NEAR(y, (std::string(name) == "crocodile" ? -1.2f : -0.6f) + lift, 1e-4f) << name;
    }
    const auto boat = batchesOf(frame, "boat");
    ASSERT_EQ(boat.size(), 1u);
    // The boat starts at 0.5, above the water, so it is brought down by 0.8 to the surface, with
    // no float depth taken off.
    EXPECT_FLOAT_EQ(frame.instances[static_cast<std::size_t>(boat[0]->firstInstance)][3].y, -0.3f);
}

TEST_F(DrawListTest, NoCameraNoWorld) {
    // Written out without sceneWith(), which would add a camera.
    Scene& scene =
        fixture.loadSceneText(R"({"objects": [)" + mesh("Tree", "tree", "Nature") + "]}");
    WorldFrame frame;
    builder.build(scene, 1280, 720, frame);
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_TRUE(frame.batches.empty());
}

TEST(RealLevels, DrawInFewCalls) {
    // Every level, and the menu, fits well inside the draw-call budget of a phone.
    test::EngineFixture fixture;
    for (int scene = 0; scene <= 12; ++scene) {
        // Adds the scene number to a failure message, since the same checks run for all thirteen
        // scenes.
        SCOPED_TRACE(scene);
        fixture.engine().loadSceneNow(scene);
        fixture.frames(5);
        // A new renderer for each scene keeps one scene's counts out of the next.
        const std::unique_ptr<Renderer> renderer = makeNullRenderer();
        renderer->drawFrame(fixture.engine().scene(), 1280, 720);
        const RenderStats stats = renderer->stats();
        EXPECT_LT(stats.drawCalls, 150);
        // A scene that failed to draw would otherwise pass the upper limit with ease.
        EXPECT_GT(stats.drawCalls, 0);
        // The world and the interface together must account for the whole total, so a call counted
        // in neither or in both shows up here.
        EXPECT_EQ(stats.drawCalls, stats.worldDrawCalls + stats.uiDrawCalls);
    }
}

}  // namespace
}  // namespace rb
