// Procedural posing. Nothing is keyframed: a posed model's content turns and shifts each part
// about its pivot as a function of the clip playing and how long it has played (its
// JointPoser); the engine then chains the parts down the model's hierarchy into the matrices
// the renderer draws with.
#pragma once

#include <array>
#include <string>

#include "core/Math.h"

namespace rb {

struct Model;

// The most parts a model can have: the renderer's shaders hold this many part matrices.
inline constexpr int kMaxParts = 12;

// How one part moves relative to its parent: a turn about its pivot, then a shift.
struct Joint {
    Vec3 turnDeg{0.0f};  // pitch (X), yaw (Y), roll (Z)
    Vec3 shift{0.0f};
};

// Every joint of a model for one moment, and the placement of the whole model.
struct JointPose {
    Mat4 root{1.0f};  // the whole model, applied last
    std::array<Joint, kMaxParts> joints{};
};

// Fills `out` for `clip` at `clipSeconds` into it. `worldSeconds` is the game clock, for things
// that move on their own; `phase` (0..1) keeps neighbours out of step. An unknown clip should
// pose the model standing idle.
using JointPoser = void (*)(const Model& model, const std::string& clip, float clipSeconds,
                            float worldSeconds, float phase, JointPose& out);

struct Pose {
    // Each part's placement in the model's own space.
    std::array<Mat4, kMaxParts> parts;
};

// The pose of `model` for a clip (its fixed clip, for a look-alike). A model without a
// JointPoser stands at rest.
void poseModel(const Model& model, const std::string& clip, float clipSeconds, float worldSeconds,
               float phase, Pose& out);

// A turn of `turnDeg` about `pivot`.
Mat4 turnAbout(const Vec3& pivot, const Vec3& turnDeg);

}  // namespace rb
