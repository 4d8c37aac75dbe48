// What the game does with its runs around every frame of its engine (docs/replays.md): it
// records every scene's run, keeps the win of a level for Watch Replay and, when its time is
// the best, as the best run of its mode and level; it moves the ghost of the best run along
// that run's way; and it plays a run back for the player to watch, at the pace it was played,
// in a world of its own, while the game's own scene waits under it. Game (riverbite/Game.h)
// runs one around its engine's frames; hosts reach it through Game::runs().
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "replay/KeptRuns.h"
#include "replay/ReplayStage.h"
#include "replay/Run.h"
#include "replay/RunRecorder.h"
#include "replay/RunTrack.h"

namespace rb {

class Engine;
class Scene;

class GameRuns {
public:
    // `dataFolder`: where the best runs are kept; empty keeps them in memory only.
    GameRuns(Engine& engine, const ComponentRegistry& registry,
             const std::filesystem::path& assetRoot, const GameConfig& config,
             const std::filesystem::path& dataFolder);
    ~GameRuns();
    GameRuns(const GameRuns&) = delete;
    GameRuns& operator=(const GameRuns&) = delete;

    // Before the engine's frame: a replay being watched plays on, or ends at the player's
    // touch, key or button; nothing of that input reaches the game under it.
    void beforeFrame(float unscaledSeconds);
    // After it: the win kept, the ghost moved, a tap on Watch Replay answered.
    void afterFrame();
    // The replay's scene while one is watched; null otherwise.
    Scene* shownScene();

    // Plays `run` back for the player, with the level's cameras. False, with `error` saying
    // why, when this game cannot play it. `holdAtEnd` keeps its last frame up until the next
    // touch or key (a run opened from a file); otherwise the game's own scene comes back as
    // soon as it ends.
    bool watch(Run run, std::string& error, bool holdAtEnd = false);
    void stopWatching() { stage_.reset(); }
    const ReplayStage* watched() const { return stage_.get(); }

    RunRecorder& recorder() { return recorder_; }
    KeptRuns& kept() { return kept_; }
    // The run of the level just won, as Watch Replay plays it; null before a win.
    const Run* lastWin() const { return lastWin_ ? &*lastWin_ : nullptr; }

private:
    void sceneChanged();
    void keepTheWin();
    void followGhost();
    void takeWatchRequest();

    Engine& engine_;
    const ComponentRegistry& registry_;
    std::filesystem::path assetRoot_;
    const GameConfig& config_;
    RunRecorder recorder_;
    KeptRuns kept_;

    std::uint64_t scenesSeen_ = 0;  // scenes installed when the runs last looked
    std::optional<Run> lastWin_;
    std::vector<TrackPoint> ghostTrack_;  // the best run's way, as it was when the level began

    std::unique_ptr<ReplayStage> stage_;
    double watchedSeconds_ = 0.0;
    bool holdAtEnd_ = false;
};

}  // namespace rb
