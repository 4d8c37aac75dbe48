// Procedural animation. Nothing is keyframed: each rig turns its parts about their pivots as
// functions of the clip playing and how long it has played, so a clip the game plays by name
// ("Walk", "Run", "Swim", "StandIdle", "Attack", "Die") looks like what it says:
//
//   crocodile  Walk: legs step in diagonal pairs, the body and tail sway.
//              Run: the same, twice as fast, body held higher, longer strides.
//              Swim: legs tucked back along the body, the tail sweeps in a wave.
//              StandIdle: still, breathing, the tail tip stirring.
//              Attack: the head lunges and the jaw snaps open and shut, shaking the catch.
//              Die: rolls over onto its back and stays there, legs in the air.
//   people and animals  Walk, Run, StandIdle (looking about, grazing), Swim, and Limp (hanging
//              from the crocodile's jaws).
//   boats rock and splashes pulse on the game clock.
//
// An unknown clip poses the rig standing idle.
#pragma once

#include <array>
#include <string>

#include "core/Math.h"
#include "render/Models.h"

namespace rb {

struct Pose {
    // Each part's placement in the model's own space.
    std::array<Mat4, kMaxParts> parts;
};

// The pose of `model` for a clip at `clipSeconds` into it. `worldSeconds` is the game clock,
// for things that move on their own; `phase` (0..1) keeps neighbours out of step.
void poseModel(const Model& model, const std::string& clip, float clipSeconds, float worldSeconds,
               float phase, Pose& out);

}  // namespace rb
