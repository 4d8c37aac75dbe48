// How the game's rigs move. Nothing is keyframed: each rig turns its parts about their pivots
// as functions of the clip playing and how long it has played, so a clip the game plays by
// name ("Walk", "Run", "Swim", "StandIdle", "Attack", "Die") looks like what it says:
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
// An unknown clip poses the rig standing idle. Each is a JointPoser a model carries.
#pragma once

#include "anim/Pose.h"

namespace rb::content {

void poseCrocodile(const Model& model, const std::string& clip, float clipSeconds,
                   float worldSeconds, float phase, JointPose& out);
void posePerson(const Model& model, const std::string& clip, float clipSeconds, float worldSeconds,
                float phase, JointPose& out);
void poseBeast(const Model& model, const std::string& clip, float clipSeconds, float worldSeconds,
               float phase, JointPose& out);
void poseBoat(const Model& model, const std::string& clip, float clipSeconds, float worldSeconds,
              float phase, JointPose& out);
void poseSplash(const Model& model, const std::string& clip, float clipSeconds, float worldSeconds,
                float phase, JointPose& out);

}  // namespace rb::content
