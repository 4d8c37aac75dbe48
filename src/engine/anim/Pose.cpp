/*
 * Asks the model's poser for joint turns and shifts, then multiplies them down the hierarchy into
 * one matrix per part.
 */
#include "anim/Pose.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace rb {

Mat4 turnAbout(const Vec3& pivot, const Vec3& turnDeg) {
    // Read from right to left: the pivot moves to the origin, the turn happens there, and the
    // pivot moves back.
    return glm::translate(Mat4(1.0f), pivot) * glm::mat4_cast(quatFromEuler(turnDeg)) *
           glm::translate(Mat4(1.0f), -pivot);
}

void poseModel(const Model& model, const std::string& clipIn, float clipSeconds, float worldSeconds,
               float phase, Pose& out) {
    const std::string& clip = model.fixedClip.empty() ? clipIn : model.fixedClip;
    const float t = model.fixedClip.empty() ? clipSeconds : model.fixedClipSeconds;
    JointPose joints;
    if (model.poseJoints != nullptr) model.poseJoints(model, clip, t, worldSeconds, phase, joints);
    const std::size_t count = std::min<std::size_t>(model.parts.size(), kMaxParts);
    for (std::size_t i = 0; i < count; ++i) {
        const ModelPart& part = model.parts[i];
        const Joint& j = joints.joints[i];
        const Mat4 local = glm::translate(Mat4(1.0f), j.shift) * turnAbout(part.pivot, j.turnDeg);
        // The parent's matrix is read from this same output, so a parent must come before its
        // children in model.parts.
        out.parts[i] =
            (part.parent >= 0 ? out.parts[static_cast<std::size_t>(part.parent)] : joints.root) *
            local;
    }
    for (std::size_t i = count; i < kMaxParts; ++i) out.parts[i] = joints.root;
}

}  // namespace rb
