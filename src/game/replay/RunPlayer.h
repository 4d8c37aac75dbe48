// Plays a run back into an engine of its own: the state the run started from put in place, its
// scene loaded from its seed, then frame after frame the recorded input and step, with the state
// hash compared at every checkpoint. A playback that meets a different hash has gone astray: it
// says at which frame, and plays no further.
#pragma once

#include <cstdint>
#include <string>

#include "replay/Run.h"
#include "replay/RunFrames.h"

namespace rb {

class Engine;

class RunPlayer {
public:
    // Loads the run's scene into `engine`, which the playback then owns. Throws RunError when
    // this game cannot play the run (RunFile.h: whyNotPlayable). Without `checked` the
    // checkpoints are not compared: a tool that looks for what differs plays on.
    RunPlayer(Engine& engine, Run run, bool checked = true);

    // Plays the next frame. False once the run is over or has gone astray.
    bool step();
    bool finished() const { return played_ == run_.frameCount || !divergence_.empty(); }

    std::uint32_t framesPlayed() const { return played_; }
    const Run& run() const { return run_; }
    // The real time the frames played so far stood for, and the step of the next one.
    double secondsPlayed() const { return secondsPlayed_; }
    float nextStepSeconds() const { return next_.seconds; }
    // "" while the playback agrees with the run; otherwise where and how it went astray.
    const std::string& divergence() const { return divergence_; }

private:
    Engine& engine_;
    Run run_;
    RunFrameReader reader_;
    RunFrame next_;
    bool hasNext_ = false;
    std::uint32_t played_ = 0;
    std::size_t nextCheckpoint_ = 0;
    double secondsPlayed_ = 0.0;
    std::string divergence_;
    bool checked_ = true;
};

// Puts the state a run starts from in place and loads its scene.
void startRun(Engine& engine, const RunStart& start);

}  // namespace rb
