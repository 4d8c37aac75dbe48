// Records the run of every scene the engine plays: at each scene's installing the state it
// starts from, then each frame's step and input as the frame is about to take them in, a state
// hash every kCheckpointFrames frames, and the crocodile's way for its ghost. Recording costs a
// frame a few bytes and a comparison or two (bench/ReplayBench.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "hub/Engine.h"
#include "replay/Run.h"
#include "replay/RunFrames.h"
#include "replay/RunTrack.h"

namespace rb {

class RunRecorder : public FrameWatcher {
public:
    // Every five seconds of play at 60 frames a second.
    static constexpr std::uint32_t kCheckpointFrames = 300;

    explicit RunRecorder(Engine& engine);
    ~RunRecorder() override;
    RunRecorder(const RunRecorder&) = delete;
    RunRecorder& operator=(const RunRecorder&) = delete;

    void sceneInstalled() override;
    void frameStarting(float unscaledSeconds) override;

    // Whether a scene's run is being recorded (one has been installed since the recorder came).
    bool recording() const { return frames_ != nullptr; }
    // The run of the current scene so far, closed with a checkpoint of the state as it is now,
    // with the level's result as far as it has come.
    Run run() const;
    std::uint32_t frameCount() const { return frames_ ? frames_->frameCount() : 0; }
    // Game time since the current scene's run began.
    double runSeconds() const { return engine_.time() - start_.time; }
    // How many scenes have been installed since the recorder came: each one begins a run.
    std::uint64_t scenesInstalled() const { return scenesInstalled_; }
    // A recording a script asks for ({"do":"record"}): the run of the next scene to be
    // installed, handed over when the script stops it.
    void askForNextRun() { askedFrom_ = scenesInstalled_; }
    bool asked() const { return askedFrom_.has_value(); }
    bool askedRunBegun() const { return askedFrom_ && scenesInstalled_ > *askedFrom_; }
    void dropAsk() { askedFrom_.reset(); }

private:
    void sampleTrack();

    Engine& engine_;
    RunStart start_;
    std::unique_ptr<RunFrameWriter> frames_;
    std::vector<RunCheckpoint> checkpoints_;
    RunTrackWriter track_;
    double nextTrackSeconds_ = 0.0;
    std::uint64_t scenesInstalled_ = 0;
    std::optional<std::uint64_t> askedFrom_;
};

// How the level of the current scene has ended so far: won, in how long, with what health left
// (hud/LevelResult.h); not won in a scene without a win.
RunResult levelResult(Engine& engine);

// The state a run would start from if a scene were installed now.
RunStart currentRunStart(Engine& engine);

}  // namespace rb
