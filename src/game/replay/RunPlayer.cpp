/*
 * Replays a recorded run by putting its starting state into the engine, then feeding it one
 * recorded frame for each step() call. The constructor reads the first frame ahead, and step()
 * hands that frame's input over, runs the engine and reads the next. played_ counts frames run and
 * is matched against the checkpoints' frame numbers.
 */
#include "replay/RunPlayer.h"

#include "base/StateDigest.h"
#include "hub/Engine.h"
#include "level/SteppingAway.h"
#include "replay/RunFile.h"
#include "replay/StateHash.h"

namespace rb {

void startRun(Engine& engine, const RunStart& start) {
    setGameFlagValues(start.flags);
    SettingsStore& store = engine.settings();
    for (const auto& [key, value] : start.store) store.setInt(key, value);
    engine.setTime(start.time);
    engine.setTimeScale(start.timeScale);
    Input& input = engine.input();
    input.setScreenSize(start.screenWidth, start.screenHeight);
    input.setDensity(start.density);
    input.setSafeInsets(start.insets);
    input.playBack({}, {}, start.heldKeys, Vec2(0.0f), start.padStick);
    // The seed goes in before the load that uses it, as do the flags, settings, clock and input
    // above.
    engine.seedNextScene(start.seed);
    engine.loadSceneNow(start.scene);
}

RunPlayer::RunPlayer(Engine& engine, Run run, bool checked)
    : engine_(engine),
      run_(std::move(run)),
      reader_(run_.frames, run_.keys, run_.start),
      checked_(checked) {
    if (const std::string why = whyNotPlayable(run_, engine_); !why.empty())
        throw RunError("this run cannot be played back: " + why);
    startRun(engine_, run_.start);
    hasNext_ = reader_.next(next_);
}

bool RunPlayer::step() {
    if (finished() || !hasNext_) return false;
    Input& input = engine_.input();
    input.setScreenSize(next_.screenWidth, next_.screenHeight);
    input.setDensity(next_.density);
    input.setSafeInsets(next_.insets);
    input.playBack(std::move(next_.touches), std::move(next_.pressed), next_.held, next_.motion,
                   next_.padStick);
    if (next_.steppedAway) pauseLevelIfPlaying(engine_);
    const float seconds = next_.seconds;
    engine_.runFrame(seconds);
    secondsPlayed_ += seconds;
    ++played_;
    // Read ahead, so nextStepSeconds() can tell the coming step; this also refills the touches and
    // presses moved out above.
    hasNext_ = reader_.next(next_);

    if (!checked_) return !finished();
    while (nextCheckpoint_ < run_.checkpoints.size() &&
           run_.checkpoints[nextCheckpoint_].frame < played_) {
        ++nextCheckpoint_;
    }
    // With checkpoints at 300 and 450, the hash is taken after the 300th and 450th frames only.
    if (nextCheckpoint_ < run_.checkpoints.size() &&
        run_.checkpoints[nextCheckpoint_].frame == played_) {
        const std::uint64_t expected = run_.checkpoints[nextCheckpoint_++].hash;
        const std::uint64_t now = stateHash(engine_);
        if (now != expected) {
            divergence_ = "the replay went astray at frame " + std::to_string(played_) + " of " +
                          std::to_string(run_.frameCount) + ": the state hash is " +
                          digestText(now) + " where the run recorded " + digestText(expected);
            return false;
        }
    }
    return !finished();
}

}  // namespace rb
