#include "replay/GameRuns.h"

#include <algorithm>

#include "anim/Animation.h"
#include "base/Log.h"
#include "frontend/MainMenu.h"
#include "hub/Engine.h"
#include "hud/ReplayButton.h"
#include "rules/LevelCatalogue.h"
#include "settings/BestRuns.h"
#include "settings/PlayerSettings.h"
#include "ui/Notice.h"
#include "ui/Panel.h"

namespace rb {
namespace {

// More replay frames than this in one frame of the host's would mean a stall; the replay then
// falls behind rather than holding the picture up.
constexpr int kMostReplayFramesPerFrame = 12;

// A frame at which the replay's recorded steps have caught up with the time watched, within a
// rounding of the sums.
constexpr double kPaceSlackSeconds = 1e-6;

bool panelShown(Engine& engine, const char* name) {
    const GameObject* object = engine.find(name);
    const Panel* panel = object != nullptr ? object->getComponent<Panel>() : nullptr;
    return panel != nullptr && panel->alpha >= 1.0f;
}

// The player's input since the last frame asks to end a replay: a finger or the mouse going
// down, or any key or button pressed.
bool endsReplay(const Input& input) {
    for (const TouchEvent& touch : input.queuedTouches()) {
        if (touch.phase == TouchPhase::Down) return true;
    }
    return !input.pressedSinceFrame().empty();
}

}  // namespace

GameRuns::GameRuns(Engine& engine, const ComponentRegistry& registry,
                   const std::filesystem::path& assetRoot, const GameConfig& config,
                   const std::filesystem::path& dataFolder)
    : engine_(engine),
      registry_(registry),
      assetRoot_(assetRoot),
      config_(config),
      recorder_(engine),
      kept_(dataFolder) {}

GameRuns::~GameRuns() { stage_.reset(); }

Scene* GameRuns::shownScene() { return stage_ ? &stage_->engine().scene() : nullptr; }

bool GameRuns::watch(Run run, std::string& error, bool holdAtEnd) {
    try {
        stage_ = std::make_unique<ReplayStage>(registry_, assetRoot_, config_, std::move(run));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    watchedSeconds_ = 0.0;
    holdAtEnd_ = holdAtEnd;
    return true;
}

void GameRuns::beforeFrame(float unscaledSeconds) {
    if (!stage_) return;
    Input& input = engine_.input();
    const bool ended = endsReplay(input);
    // The game under the replay sees none of it: its own buttons are not on the screen.
    input.playBack({}, {}, input.heldKeys(), Vec2(0.0f), input.padStick());
    if (ended) {
        stopWatching();
        return;
    }
    watchedSeconds_ += std::max(unscaledSeconds, 0.0f);
    const RunPlayer& player = stage_->player();
    for (int n = 0;
         n < kMostReplayFramesPerFrame && !player.finished() &&
         player.secondsPlayed() + player.nextStepSeconds() <= watchedSeconds_ + kPaceSlackSeconds;
         ++n) {
        stage_->step();
    }
    if (!player.divergence().empty()) {
        engineLog().warn(player.divergence());
        engine_.notice().raise("the replay went astray and stopped");
        stopWatching();
    } else if (player.finished() && !holdAtEnd_) {
        stopWatching();
    }
}

void GameRuns::afterFrame() {
    if (!engine_.hasLoadedScene()) return;
    if (recorder_.scenesInstalled() != scenesSeen_) sceneChanged();
    const int scene = engine_.sceneIndex();
    if (scene < kFirstLevel || scene > kLastLevel) return;
    keepTheWin();
    followGhost();
    takeWatchRequest();
}

void GameRuns::sceneChanged() {
    scenesSeen_ = recorder_.scenesInstalled();
    lastWin_.reset();
    ghostTrack_.clear();
    const int scene = engine_.sceneIndex();
    const int mode = MainMenu::selectcrocodiletexture;
    if (scene < kFirstLevel || scene > kLastLevel || mode < 0 || mode >= kModeCount) return;
    if (const std::vector<TrackPoint>* track = kept_.track(progressSlot(mode, scene)))
        ghostTrack_ = *track;
}

// Once the success panel is up, the level's run is over: it is kept for Watch replay, and as
// the best run when its time is the best.
void GameRuns::keepTheWin() {
    if (lastWin_ || engine_.timeScale() != 0.0f) return;
    if (!panelShown(engine_, "LaveledSuccess") && !panelShown(engine_, "EndOfGamePanel")) return;
    Run run = recorder_.run();
    if (!run.result.won) return;
    lastWin_ = run;

    const int mode = run.mode();
    if (mode < 0 || mode >= kModeCount) return;
    const int slot = progressSlot(mode, engine_.sceneIndex());
    // The win has already gone into the best time (hud/LevelResult.h, level/BestRuns.h); the
    // best run is the run of that time, the first of any runs that tie with it.
    const Run* kept = kept_.find(slot);
    const bool ofBestTime = run.result.levelMs == bestRun(engine_.settings(), slot).timeMs &&
                            (kept == nullptr || kept->result.levelMs > run.result.levelMs);
    if (!ofBestTime) return;
    std::string error;
    if (!kept_.keep(slot, std::move(run), error)) {
        engineLog().warn("the best run could not be saved: " + error);
        engine_.notice().raise(kUnsavedNotice);
    }
}

// The ghost of the best run goes where the best run's crocodile went at the same moment of
// the level, when the player wants it shown.
void GameRuns::followGhost() {
    GameObject* ghost = engine_.scene().resolve("Ghost");
    if (ghost == nullptr) return;
    const bool shown = !ghostTrack_.empty() && ghostShown(engine_.settings());
    if (ghost->activeSelf() != shown) ghost->setActive(shown);
    if (!shown) return;
    const float seconds = static_cast<float>(recorder_.runSeconds());
    const TrackPoint at = trackAt(ghostTrack_, seconds);
    const TrackPoint soon = trackAt(ghostTrack_, seconds + kTrackStepSeconds);
    ghost->setPosition(at.position);
    ghost->setEulerAngles(Vec3(0.0f, at.headingDeg, 0.0f));
    if (Animation* animation = ghost->getComponent<Animation>()) {
        const bool moving = glm::length(soon.position - at.position) > 0.1f * kTrackStepSeconds;
        animation->play(moving ? "Walk" : "StandIdle");
    }
}

void GameRuns::takeWatchRequest() {
    for (GameObject* object : engine_.scene().findAllWithTag(kWatchReplayTag)) {
        ReplayButton* button = object->getComponent<ReplayButton>();
        if (button == nullptr || !button->pressed) continue;
        button->pressed = false;
        std::string error;
        if (lastWin_ && !watch(*lastWin_, error)) {
            engineLog().warn("the replay cannot be watched: " + error);
        }
    }
}

}  // namespace rb
