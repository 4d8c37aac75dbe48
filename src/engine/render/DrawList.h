// One frame of the world, as a list of draws: what the GL renderer submits and what the null
// renderer counts. WorldDrawListBuilder.h makes it, in two steps: collecting what is drawn
// (CollectDrawItems.cpp) and assembling the draws (AssembleDrawList.cpp).
//
// Collecting: every active, enabled MeshRenderer with a known mesh becomes an item with its
// world matrix, its drawn material (the object's own copy if it has one) and, for a rigged
// model, the pose of its Animation (on the object or its nearest ancestor) or, without one, a
// walk or a stand worked out from how fast the object moves. Items outside the camera's view
// are dropped. The level's Terrain adds the land and, unless the scene has its own water sheet
// (a MeshRenderer with mesh "terrain_water"), the water. Living things and trees get a round
// shadow on the ground.
//
// Assembling, in this order: sky; opaque draws sorted by shader, texture, material and mesh, so
// state changes stay few and draws of the same still mesh and material merge into one instanced
// draw; shadows; then water and other see-through things from far to near.
#pragma once

#include <cstdint>
#include <vector>

#include "anim/Pose.h"
#include "base/Math.h"
#include "graphics/MeshData.h"
#include "scene/Assets.h"

namespace rb {

// The shaders, in the order their draws come.
enum class ShaderKind : std::uint8_t { Sky, Terrain, Lit, Unlit, Shadow, Water };

// The day's light: the sun, the sky, and fog that fades distant things into the horizon.
struct Lighting {
    Vec3 towardSun{-0.42f, 0.78f, -0.46f};  // unit vector pointing at the sun
    Vec3 sunColour{1.0f, 0.93f, 0.8f};
    Vec3 skyAmbient{0.5f, 0.58f, 0.7f};
    Vec3 groundAmbient{0.33f, 0.3f, 0.24f};
    Vec3 zenithColour{0.24f, 0.48f, 0.86f};
    Vec3 horizonColour{0.73f, 0.84f, 0.93f};  // the fog colour too
    float fogStartDistance = 60.0f;
    float fogEndDistance = 240.0f;
};

// A mesh as the draw list knows it: the data and an id that stays with that data.
struct MeshHandle {
    std::uint64_t id = 0;
    const MeshData* data = nullptr;
    bool fromLibrary = true;  // a model mesh lives for the whole run; a terrain mesh does not
};

struct DrawBatch {
    ShaderKind shader = ShaderKind::Lit;
    MeshHandle mesh;
    const Material* material = nullptr;
    const Material* secondMaterial = nullptr;  // the terrain's sand beside its grass
    int firstIndex = 0;     // a run of the mesh's indices (the land's patches); by default all
    int indexCount = 0;     // 0: every index of the mesh
    int firstInstance = 0;  // into WorldFrame::instances
    int instanceCount = 1;
    int pose = -1;  // into WorldFrame::poses; -1 for parts at rest
    bool blended = false;
    int triangles = 0;  // all instances together
};

struct WorldFrame {
    bool hasCamera = false;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Mat4 viewProjection{1.0f};
    Vec3 cameraPosition{0.0f};
    float focalPx = 1.0f;  // the pixels a metre spans one metre in front of the camera
    float worldSeconds = 0.0f;
    Lighting light;
    std::vector<Mat4> instances;
    std::vector<Pose> poses;
    std::vector<DrawBatch> batches;
    int itemsSeen = 0;    // mesh renderers considered
    int itemsCulled = 0;  // left out because the camera cannot see them

    void clear();
};

}  // namespace rb
