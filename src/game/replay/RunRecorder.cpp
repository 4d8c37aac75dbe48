#include "replay/RunRecorder.h"

#include <algorithm>
#include <cmath>

#include "hud/LevelResult.h"
#include "replay/StateHash.h"
#include "scene/GameObject.h"
#include "settings/BestRuns.h"

namespace rb {

RunStart currentRunStart(Engine& engine) {
    RunStart start;
    start.scene = engine.sceneIndex();
    start.seed = engine.sceneSeed();
    start.time = engine.time();
    start.timeScale = engine.timeScale();
    start.flags = gameFlagValues();
    start.store = engine.settings().values();
    const Input& input = engine.input();
    start.screenWidth = input.screenWidth();
    start.screenHeight = input.screenHeight();
    start.density = input.density();
    start.insets = input.safeInsets();
    start.heldKeys = input.heldKeys();
    start.padStick = input.padStick();
    return start;
}

RunRecorder::RunRecorder(Engine& engine) : engine_(engine) { engine_.setFrameWatcher(this); }

RunRecorder::~RunRecorder() { engine_.setFrameWatcher(nullptr); }

void RunRecorder::sceneInstalled() {
    ++scenesInstalled_;
    start_ = currentRunStart(engine_);
    frames_ = std::make_unique<RunFrameWriter>(start_);
    checkpoints_.clear();
    track_ = RunTrackWriter();
    nextTrackSeconds_ = 0.0;
}

void RunRecorder::frameStarting(float unscaledSeconds) {
    if (!frames_) return;
    // The state now is the state after the frame before.
    const std::uint32_t played = frames_->frameCount();
    if (played > 0 && played % kCheckpointFrames == 0)
        checkpoints_.push_back(RunCheckpoint{played, stateHash(engine_)});
    sampleTrack();
    frames_->add(unscaledSeconds, engine_.input());
}

void RunRecorder::sampleTrack() {
    const double seconds = runSeconds();
    if (seconds < nextTrackSeconds_) return;
    nextTrackSeconds_ = seconds + kTrackStepSeconds;
    // The crocodile out of sight (swapped for its ragdoll) keeps its last place on the track.
    if (const GameObject* crocodile = engine_.find("Crocodile")) {
        track_.add(static_cast<float>(seconds), crocodile->position(), crocodile->eulerAngles().y);
    }
}

Run RunRecorder::run() const {
    Run run;
    run.game = gameVersion();
    run.start = start_;
    if (!frames_) return run;
    RunFrameWriter frames = *frames_;
    frames.flush();
    run.frameCount = frames.frameCount();
    run.frames = frames.bytes();
    run.keys = frames.keys();
    run.checkpoints = checkpoints_;
    if (run.frameCount > 0 &&
        (run.checkpoints.empty() || run.checkpoints.back().frame != run.frameCount)) {
        run.checkpoints.push_back(RunCheckpoint{run.frameCount, stateHash(engine_)});
    }
    run.track = track_.bytes();
    run.result = levelResult(engine_);
    return run;
}

RunResult levelResult(Engine& engine) {
    RunResult result;
    const GameObject* shown = engine.find("LaveledSuccessResult");
    const LevelResult* level = shown != nullptr ? shown->getComponent<LevelResult>() : nullptr;
    if (level == nullptr || level->levelSeconds < 0.0f) return result;
    result.won = true;
    // In the very numbers the win wrote as the best time and health, so that the best run is
    // found as the run of the best time (a win in the level's first frame is 1 ms there).
    result.levelMs = winTimeMs(level->levelSeconds);
    result.healthLeft = std::clamp(healthPercent(level->healthLeft), 1, 100);
    return result;
}

}  // namespace rb
