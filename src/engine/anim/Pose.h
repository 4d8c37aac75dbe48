// Procedural posing. Nothing is keyframed: a posed model's content turns and shifts each part
// about its pivot as a function of the clip playing and how long it has played (its
// JointPoser); the engine then chains the parts down the model's hierarchy into the matrices
// the renderer draws with.
#pragma once

#include <array>
#include <string>

#include "base/Math.h"
#include "graphics/Model.h"

namespace rb {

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
