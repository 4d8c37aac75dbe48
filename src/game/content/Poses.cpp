/*
 * Turns a clip name and a time into joint angles, joint offsets and a root transform, using
 * closed-form curves with no state kept between calls. The pose functions at the end forward to
 * one clip routine per kind of creature, while the boat and the splash ignore the clip and run on
 * world time. A clip name that matches no branch falls through to the idle pose. Each clip assigns
 * just the joints it moves, so whatever the pose held beforehand stays in the rest.
 */
#include "content/Poses.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "content/Models.h"
#include "graphics/Model.h"

namespace rb::content {
namespace {

// One full turn in radians, for the sine arguments; the turnDeg fields they feed are in degrees.
constexpr float kTau = 6.28318530718f;

// Eases from 0 to 1 with zero slope at both ends, so motion starts and stops without a jerk. The
// two bounds must differ, or the division breaks down. smooth(0, 0.3, 0.075) has t = 0.25 and
// gives 0.156.
float smooth(float from, float to, float x) {
    const float t = std::clamp((x - from) / (to - from), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// --- Crocodile -------------------------------------------------------------------------------

using namespace croc;

void crocodileSteps(JointPose& r, float t, float hz, float strideDeg, float lift, float swayDeg,
                    float tailDeg) {
    const float p = kTau * hz * t;
    // Order matters: the first two entries form one diagonal pair and the last two the other,
    // which the loop sets half a cycle apart.
    const int legs[4] = {LegFL, LegBR, LegFR, LegBL};
    for (int i = 0; i < 4; ++i) {
        const float legPhase = p + (i < 2 ? 0.0f : kTau / 2.0f);
        Joint& j = r.joints[legs[i]];
        j.turnDeg.x = -std::sin(legPhase) * strideDeg;  // negative pitch swings the foot forward
        // The cosine is positive exactly while the pitch is falling, that is while the foot swings
        // forward, so the foot is raised on the way forward and stays down while it pushes back.
        j.shift.y = std::max(0.0f, std::cos(legPhase)) * lift;
    }
    r.joints[Body].turnDeg.y = std::sin(p) * swayDeg;
    r.joints[Body].turnDeg.z = std::sin(p) * swayDeg * 0.4f;
    r.joints[Head].turnDeg.y = -std::sin(p) * swayDeg * 0.8f;
    // Each tail segment lags the one before by 0.6 radians and swings wider, which sends a wave
    // towards the tip. With tailDeg 12 the swings are 12, 14.4 and 16.8 degrees.
    r.joints[Tail1].turnDeg.y = -std::sin(p - 0.6f) * tailDeg;
    r.joints[Tail2].turnDeg.y = -std::sin(p - 1.2f) * tailDeg * 1.2f;
    r.joints[Tail3].turnDeg.y = -std::sin(p - 1.8f) * tailDeg * 1.4f;
}

void crocodileClip(JointPose& r, const std::string& clip, float t) {
    if (clip == "Walk") {
        crocodileSteps(r, t, 1.4f, 26.0f, 0.05f, 3.0f, 4.0f);
        // Bobs at twice the 1.4 Hz stride rate, once for each diagonal pair.
        r.root = glm::translate(Mat4(1.0f), {0, 0.015f * std::sin(kTau * 2.8f * t), 0});
    } else if (clip == "Run") {
        crocodileSteps(r, t, 2.8f, 40.0f, 0.09f, 6.0f, 12.0f);
        // Up on its legs, nose down a touch, bounding.
        r.root =
            glm::translate(Mat4(1.0f), {0, 0.07f + 0.03f * std::abs(std::sin(kTau * 2.8f * t)), 0});
        // Stays between 0 and 4 degrees, in step with the bounce: the absolute sine above also
        // peaks 5.6 times a second.
        r.joints[Body].turnDeg.x = 2.0f + 2.0f * std::sin(kTau * 5.6f * t);
    } else if (clip == "Swim") {
        const float p = kTau * 1.0f * t;
        for (const int leg : {LegFL, LegFR, LegBL, LegBR}) {
            const float side = (leg == LegFL || leg == LegBL) ? -1.0f : 1.0f;
            // Swung back and pressed along the flanks: a swimming crocodile's legs trail.
            r.joints[leg].turnDeg = {80.0f, 0.0f, side * 12.0f};
            r.joints[leg].shift = {0.0f, 0.04f, 0.0f};
        }
        // Body and head yaw against the base of the tail, and the swing grows from 18 to 38
        // degrees down the tail, so the tail appears to drive the stroke.
        r.joints[Body].turnDeg.y = -std::sin(p) * 6.0f;
        r.joints[Head].turnDeg.y = -std::sin(p - 0.3f) * 4.0f;
        r.joints[Tail1].turnDeg.y = std::sin(p) * 18.0f;
        r.joints[Tail2].turnDeg.y = std::sin(p - 0.8f) * 28.0f;
        r.joints[Tail3].turnDeg.y = std::sin(p - 1.6f) * 38.0f;
    } else if (clip == "Attack") {
        // Snaps every half second: opens wide, shuts hard, holds; the catch gets shaken.
        const float cycle = std::fmod(t, 0.5f);
        // Opening takes 0.3 s, closing 0.08 s, and the jaws stay shut for the last 0.12 s. At 0.34
        // s open is 0.5 and the jaw stands at 19 degrees. Both ends of the cycle are 0, so the
        // wrap doesn't jump.
        const float open =
            cycle < 0.3f ? smooth(0.0f, 0.3f, cycle) : 1.0f - smooth(0.3f, 0.38f, cycle);
        r.joints[Jaw].turnDeg.x = 38.0f * open;
        r.joints[Head].turnDeg.x = -12.0f * open;
        // Uses t rather than cycle, so the shake fades in once, after the first bite, and then
        // carries on through later snaps.
        r.joints[Head].turnDeg.y = std::sin(kTau * 3.0f * t) * 10.0f * smooth(0.3f, 0.6f, t);
        // Head and body draw back as the jaws open and lunge as they shut; the clip therefore
        // starts with both already forward.
        r.joints[Head].shift.z = 0.12f * (1.0f - open);
        r.joints[Body].shift.z = 0.06f * (1.0f - open);
        r.joints[Tail1].turnDeg.y = std::sin(kTau * 2.0f * t) * 12.0f;
        r.joints[Tail2].turnDeg.y = std::sin(kTau * 2.0f * t - 0.8f) * 16.0f;
        r.joints[Tail3].turnDeg.y = std::sin(kTau * 2.0f * t - 1.6f) * 20.0f;
    } else if (clip == "Die") {
        // Over onto its back about a line low along the body, lifted clear of the ground on
        // the way so it does not sink through it; then the legs twitch and go still.
        const float roll = smooth(0.0f, 1.2f, t);
        const float axisHeight = 0.265f;
        // The roll applies first, then the lift, which is 0 at both ends and peaks at 0.3 at the
        // half turn. Turning over about axisHeight takes a point at height h to 0.53 - h, so the
        // height decides where the back comes to rest.
        r.root = glm::translate(Mat4(1.0f), {0, std::sin(roll * kTau / 2.0f) * 0.3f, 0}) *
                 turnAbout({0, axisHeight, 0}, {0, 0, 180.0f * roll});
        // By 1.2 s the 2.5 Hz sine has done exactly 3 cycles and is at 0, so the twitch begins
        // without a jump; changing either number alone can break that. It fades by a factor of e
        // each second, from 12 to about 4.4 degrees at 2.2 s.
        const float twitch =
            t > 1.2f ? std::sin(kTau * 2.5f * t) * 12.0f * std::exp(-(t - 1.2f)) : 0.0f;
        for (const int leg : {LegFL, LegFR, LegBL, LegBR}) {
            const float side = (leg == LegFL || leg == LegBL) ? -1.0f : 1.0f;
            r.joints[leg].turnDeg = {twitch * side, 0.0f, -side * 25.0f * roll};
        }
        r.joints[Jaw].turnDeg.x = 18.0f * roll;
        r.joints[Tail2].turnDeg.y = 14.0f * roll;
        r.joints[Tail3].turnDeg.y = 22.0f * roll;
    } else {
        // Standing idle: breathing, and the tail stirs now and then.
        const float breath = std::sin(kTau * 0.4f * t);
        r.root = glm::translate(Mat4(1.0f), {0, 0.008f * breath, 0});
        const float stir = std::sin(kTau * 0.25f * t);
        r.joints[Tail1].turnDeg.y = stir * 3.0f;
        r.joints[Tail2].turnDeg.y = std::sin(kTau * 0.25f * t - 0.7f) * 6.0f;
        r.joints[Tail3].turnDeg.y = std::sin(kTau * 0.25f * t - 1.4f) * 9.0f;
        // The sixth power leaves a brief gape every 7 s: at half the sine's height the jaw opens
        // under 0.1 degrees, at the peak 6. The clamp is needed because an even power would turn
        // the negative half into a second gape.
        r.joints[Jaw].turnDeg.x = 6.0f * std::pow(std::max(0.0f, std::sin(kTau * t / 7.0f)), 6.0f);
    }
}

// --- People ----------------------------------------------------------------------------------

using person::ArmL;
using person::ArmR;
using person::LegL;
using person::LegR;
using person::Torso;
// Plain Head already means the crocodile's joint in this namespace, so the person's needs its own
// name.
constexpr int PHead = person::Head;

void personClip(JointPose& r, const std::string& clip, float t, float phase) {
    if (clip == "Walk" || clip == "Run") {
        const bool run = clip == "Run";
        const float p = kTau * (run ? 2.4f : 1.6f) * t;
        const float legDeg = run ? 45.0f : 25.0f;
        const float armDeg = run ? 40.0f : 20.0f;
        r.joints[LegL].turnDeg.x = -std::sin(p) * legDeg;
        r.joints[LegR].turnDeg.x = std::sin(p) * legDeg;
        // Arms swing against the leg on the same side; when running they are also held 15 degrees
        // further forward.
        r.joints[ArmL].turnDeg.x = std::sin(p) * armDeg - (run ? 15.0f : 0.0f);
        r.joints[ArmR].turnDeg.x = -std::sin(p) * armDeg - (run ? 15.0f : 0.0f);
        r.joints[ArmL].turnDeg.z = -6.0f;
        r.joints[ArmR].turnDeg.z = 6.0f;
        r.joints[Torso].turnDeg = {run ? 12.0f : 2.0f, std::sin(p) * 5.0f, 0.0f};
        r.root = glm::translate(Mat4(1.0f), {0, (run ? 0.07f : 0.03f) * std::abs(std::sin(p)), 0});
        // Has to follow the lines above, since it replaces their 6 degree spread. The arms flap
        // between 5 and 45 degrees at half the stride rate.
        if (run) {
            // Waving arms: running from a crocodile.
            r.joints[ArmL].turnDeg.z = -25.0f - 20.0f * std::sin(p * 0.5f);
            r.joints[ArmR].turnDeg.z = 25.0f + 20.0f * std::sin(p * 0.5f);
        }
    } else if (clip == "Swim") {
        const float p = kTau * 0.9f * t;
        r.joints[Torso].turnDeg.x = 25.0f;
        r.joints[ArmL].turnDeg = {-100.0f + std::sin(p) * 35.0f, 0.0f, -20.0f};
        r.joints[ArmR].turnDeg = {-100.0f - std::sin(p) * 35.0f, 0.0f, 20.0f};
        r.joints[LegL].turnDeg.x = std::sin(p * 2.0f) * 15.0f;
        r.joints[LegR].turnDeg.x = -std::sin(p * 2.0f) * 15.0f;
        // Equal and opposite to the torso's lean, to keep the face up.
        r.joints[PHead].turnDeg.x = -25.0f;
    } else if (clip == "Limp") {
        // Lying across the jaws, arms and legs hanging down either side.
        r.root = turnAbout({0, 0, 0}, {0, 90.0f, 0}) * turnAbout({0, 0, 0}, {90.0f, 0, 0}) *
                 glm::translate(Mat4(1.0f), {0, -1.15f, 0});
        // Read right to left, the root brings the point at height 1.15 to the origin, lays the
        // figure flat, then turns it crosswise. The limb angles are uneven to look slack, and
        // nothing here depends on time.
        r.joints[ArmL].turnDeg = {-80.0f, 0.0f, -10.0f};
        r.joints[ArmR].turnDeg = {-100.0f, 0.0f, 15.0f};
        r.joints[LegL].turnDeg = {-70.0f, 0.0f, -8.0f};
        r.joints[LegR].turnDeg = {-95.0f, 0.0f, 10.0f};
        r.joints[PHead].turnDeg = {40.0f, 20.0f, 0.0f};
    } else {
        // Standing about, looking around.
        const float look = std::sin(kTau * (0.08f * t + phase));
        r.joints[PHead].turnDeg.y = look * 35.0f;
        r.joints[ArmL].turnDeg = {std::sin(kTau * 0.3f * t) * 3.0f, 0.0f, -5.0f};
        r.joints[ArmR].turnDeg = {-std::sin(kTau * 0.3f * t) * 3.0f, 0.0f, 5.0f};
        r.root = glm::translate(Mat4(1.0f), {0, 0.005f * std::sin(kTau * 0.35f * t), 0});
    }
}

// --- Sheep and zebras ------------------------------------------------------------------------

constexpr int BBody = beast::Body, BHead = beast::Head, BLegFL = beast::LegFL,
              BLegFR = beast::LegFR, BLegBL = beast::LegBL, BLegBR = beast::LegBR,
              BTail = beast::Tail;

void beastClip(JointPose& r, const Model& model, const std::string& clip, float t, float phase) {
    // Read for every clip although just Limp uses it, so the model must always have a body part.
    const float bodyHeight = model.parts[BBody].pivot.y;
    if (clip == "Walk") {
        const float p = kTau * 1.5f * t;
        r.joints[BLegFL].turnDeg.x = -std::sin(p) * 22.0f;
        r.joints[BLegBR].turnDeg.x = -std::sin(p) * 22.0f;
        r.joints[BLegFR].turnDeg.x = std::sin(p) * 22.0f;
        r.joints[BLegBL].turnDeg.x = std::sin(p) * 22.0f;
        r.joints[BHead].turnDeg.x = std::sin(p * 2.0f) * 4.0f;
        r.joints[BTail].turnDeg.y = std::sin(p) * 15.0f;
        r.root = glm::translate(Mat4(1.0f), {0, 0.02f * std::abs(std::sin(p)), 0});
    } else if (clip == "Run") {
        // A gallop: front legs together, then the back pair.
        const float p = kTau * 2.6f * t;
        r.joints[BLegFL].turnDeg.x = -std::sin(p) * 40.0f;
        // In both pairs the right leg runs 0.3 radians ahead of the left, about 18 ms, so the feet
        // don't move in perfect unison.
        r.joints[BLegFR].turnDeg.x = -std::sin(p + 0.3f) * 40.0f;
        r.joints[BLegBL].turnDeg.x = std::sin(p - 2.2f) * 40.0f;
        r.joints[BLegBR].turnDeg.x = std::sin(p - 1.9f) * 40.0f;
        r.joints[BBody].turnDeg.x = std::sin(p) * 6.0f;
        r.joints[BHead].turnDeg.x = -std::sin(p) * 8.0f - 8.0f;
        r.joints[BTail].turnDeg.x = -50.0f;
        r.root = glm::translate(Mat4(1.0f), {0, 0.09f * std::abs(std::sin(p)), 0});
    } else if (clip == "Limp") {
        // The shift comes first and puts the body's pivot at the origin, so the animal turns and
        // hangs about that point whatever its size.
        r.root = turnAbout({0, 0, 0}, {0, 90.0f, 18.0f}) *
                 glm::translate(Mat4(1.0f), {0, -bodyHeight, 0});
        r.joints[BHead].turnDeg = {55.0f, 15.0f, 0.0f};
        r.joints[BLegFL].turnDeg = {-15.0f, 0.0f, -10.0f};
        r.joints[BLegFR].turnDeg = {10.0f, 0.0f, 12.0f};
        r.joints[BLegBL].turnDeg = {20.0f, 0.0f, -8.0f};
        r.joints[BLegBR].turnDeg = {-5.0f, 0.0f, 10.0f};
        r.joints[BTail].turnDeg.x = 30.0f;
    } else {
        // Grazing: the head goes down for a while, comes up to look about, goes down again.
        const float cycle = std::sin(kTau * (t / 7.0f + phase));
        // The head is fully down while the sine is above 0.4, about 2.6 s of each 7, and fully up
        // below -0.2, about 3 s. Looking around fades out as it lowers.
        const float down = smooth(-0.2f, 0.4f, cycle);
        r.joints[BHead].turnDeg.x = 48.0f * down;
        r.joints[BHead].turnDeg.y = (1.0f - down) * 20.0f * std::sin(kTau * 0.2f * t);
        r.joints[BTail].turnDeg.y = std::sin(kTau * 1.3f * t) * 20.0f;
    }
}

}  // namespace

void poseCrocodile(const Model&, const std::string& clip, float clipSeconds, float, float,
                   JointPose& out) {
    crocodileClip(out, clip, clipSeconds);
}

void posePerson(const Model&, const std::string& clip, float clipSeconds, float, float phase,
                JointPose& out) {
    personClip(out, clip, clipSeconds, phase);
}

void poseBeast(const Model& model, const std::string& clip, float clipSeconds, float, float phase,
               JointPose& out) {
    beastClip(out, model, clip, clipSeconds, phase);
}

void poseBoat(const Model&, const std::string&, float, float worldSeconds, float phase,
              JointPose& out) {
    // phase shifts the clock by up to 10 s per unit, so boats with different phases don't rock
    // together. The three unequal rates below repeat jointly only every 100 s.
    const float w = worldSeconds + phase * 10.0f;
    out.root = glm::translate(Mat4(1.0f), {0, 0.04f * std::sin(kTau * 0.35f * w), 0}) *
               glm::mat4_cast(quatFromEuler(
                   {2.0f * std::sin(kTau * 0.31f * w), 0.0f, 3.0f * std::sin(kTau * 0.27f * w)}));
}

void poseSplash(const Model&, const std::string&, float, float worldSeconds, float phase,
                JointPose& out) {
    const float w = worldSeconds + phase * 10.0f;
    // Scaling comes before the spin, so the uneven stretch turns with the splash. The factors stay
    // within 0.65 to 1.35 and never flatten or flip it. This angle is in radians, about one turn
    // in 7.9 s.
    out.root = glm::rotate(Mat4(1.0f), w * 0.8f, kUp) *
               glm::scale(Mat4(1.0f), {1.0f + 0.12f * std::sin(kTau * 1.6f * w),
                                       1.0f + 0.35f * std::sin(kTau * 2.1f * w + 1.0f),
                                       1.0f + 0.12f * std::sin(kTau * 1.6f * w + 0.5f)});
}

}  // namespace rb::content
