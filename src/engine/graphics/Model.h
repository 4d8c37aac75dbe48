// A model the renderer draws: one mesh made of rigid parts in a hierarchy, and what the draw
// list needs to know to place it. Models are built by the game's content and kept in the model
// library (ModelLibrary.h); a scene's MeshRenderer names one by its `mesh`.
//
// A model whose `poseJoints` is set is posed every frame (anim/Pose.h): the content turns its parts
// about their pivots for the clip playing. A look-alike keeps one clip at one time for good.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Math.h"
#include "graphics/MeshData.h"

namespace rb {

struct JointPose;  // anim/Pose.h
struct Model;

// The most parts a model can have: the renderer's shaders hold this many part matrices.
inline constexpr int kMaxParts = 12;

// How a posed model's parts move (anim/Pose.h): fills `out` for `clip` at `clipSeconds` into it.
// `worldSeconds` is the game clock, for things that move on their own; `phase` (0..1) keeps
// neighbours out of step. An unknown clip should pose the model standing idle.
using JointPoser = void (*)(const Model& model, const std::string& clip, float clipSeconds,
                            float worldSeconds, float phase, JointPose& out);

struct ModelPart {
    int parent = -1;  // -1 for the root part; parents come before their children
    Vec3 pivot{0.0f};
};

struct Model {
    std::string name;
    std::uint64_t meshId = 0;  // unique per process; the GL renderer keys its buffers on it
    MeshData mesh;
    std::vector<ModelPart> parts;  // vertex part numbers index this
    // How the parts move for a clip; null for a still thing that is never posed.
    JointPoser poseJoints = nullptr;
    // Without an Animation, a posed model walks, runs or stands by how fast its object moves;
    // a thing that moves on the world clock alone leaves this off and gets no clip.
    bool clipFromMotion = true;
    // A look-alike holds this clip at this time instead of following an Animation.
    std::string fixedClip;
    float fixedClipSeconds = 0.0f;
    // Things that get a soft round shadow of this radius on the ground (0: none).
    float shadowRadius = 0.0f;
    // How deep the model's origin sits below the water surface when it is in the water: a
    // swimmer shows its back or its head. Its whole hierarchy is lifted with it. Negative: it
    // does not float.
    float floatDepth = -1.0f;
    // A thing that rides on the water: over water its origin sits this far above the surface,
    // whatever its hierarchy does. Unset: it does not.
    std::optional<float> surfaceOffset;
    // A sphere round the mesh for culling, in the model's own space.
    Vec3 boundsCentre{0.0f};
    float boundsRadius = 0.0f;
};

}  // namespace rb
