#include "riverbite/Game.h"

#include <algorithm>
#include <cmath>

#include "anim/Animation.h"
#include "base/Log.h"
#include "content/Content.h"
#include "content/Sounds.h"
#include "frontend/MainMenu.h"
#include "hud/ReplayButton.h"
#include "level/BestRuns.h"
#include "level/LevelCatalogue.h"
#include "replay/RunFile.h"
#include "riverbite/GameComponents.h"
#include "settings/PlayerSettings.h"
#include "ui/Notice.h"
#include "ui/Panel.h"

namespace rb {
namespace {

std::filesystem::path settingsFile(const std::filesystem::path& dataDirectory) {
    return dataDirectory.empty() ? std::filesystem::path() : dataDirectory / "settings.json";
}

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

Game::Game(GameSetup setup)
    : assets_(setup.assets),
      config_(GameConfig::load(setup.assets / "config.json")),
      settings_(settingsFile(setup.dataDirectory)),
      keptRuns_(setup.dataDirectory) {
    content::install();
    registerComponents(registry_);
    // Two copies of the game saving at once: a win in either one stays won, and the better
    // record of the two is kept.
    settings_.keepLargerOf(
        [](const std::string& key) { return isProgressKey(key) || isBestHealthKey(key); });
    settings_.keepSmallerOf(isBestTimeKey);
    ads_ = std::make_unique<CheckedAds>(setup.ads != nullptr ? *setup.ads : shippedAds_,
                                        config_.adUnitId);
    LinkService* links = setup.links;
    if (links == nullptr) {
        shippedLinks_ = std::make_unique<SystemLinks>(setup.platformLinks);
        links = shippedLinks_.get();
    }
    engine_ = std::make_unique<Engine>(registry_, assets_, config_,
                                       EngineServices{&settings_, ads_.get(), links});
    recorder_ = std::make_unique<RunRecorder>(*engine_);
}

Game::~Game() {
    stage_.reset();
    recorder_.reset();
}

const SoundBank& Game::sounds() const { return content::gameSounds(); }

SoundMix Game::soundMix() const { return rb::soundMix(settings_); }

void Game::start() { engine_->loadSceneNow(0); }

Scene& Game::shownScene() { return stage_ ? stage_->engine().scene() : engine_->scene(); }

void Game::runFrame(float unscaledSeconds) {
    if (stage_) watchFrame(unscaledSeconds);
    engine_->runFrame(unscaledSeconds);
    afterFrame();
}

bool Game::watch(Run run, std::string& error, bool holdAtEnd) {
    try {
        auto stage =
            std::make_unique<ReplayStage>(registry_, assets_.root(), config_, std::move(run));
        stage_ = std::move(stage);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    watchedSeconds_ = 0.0;
    holdAtEnd_ = holdAtEnd;
    return true;
}

void Game::stopWatching() { stage_.reset(); }

void Game::watchFrame(float unscaledSeconds) {
    Input& input = engine_->input();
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
        engine_->notice().raise("the replay went astray and stopped");
        stopWatching();
    } else if (player.finished() && !holdAtEnd_) {
        stopWatching();
    }
}

void Game::afterFrame() {
    if (!engine_->hasLoadedScene()) return;
    if (recorder_->scenesInstalled() != scenesSeen_) sceneChanged();
    const int scene = engine_->sceneIndex();
    if (scene < kFirstLevel || scene > kLastLevel) return;
    keepTheWin();
    followGhost();
    takeWatchRequest();
}

void Game::sceneChanged() {
    scenesSeen_ = recorder_->scenesInstalled();
    lastWin_.reset();
    ghostTrack_.clear();
    const int scene = engine_->sceneIndex();
    const int mode = MainMenu::selectcrocodiletexture;
    if (scene < kFirstLevel || scene > kLastLevel || mode < 0 || mode >= kModeCount) return;
    if (const std::vector<TrackPoint>* track = keptRuns_.track(progressSlot(mode, scene)))
        ghostTrack_ = *track;
}

// Once the success panel is up, the level's run is over: it is kept for Watch replay, and as
// the best run when its time is the best.
void Game::keepTheWin() {
    if (lastWin_ || engine_->timeScale() != 0.0f) return;
    if (!panelShown(*engine_, "LaveledSuccess") && !panelShown(*engine_, "EndOfGamePanel")) return;
    Run run = recorder_->run();
    if (!run.result.won) return;
    lastWin_ = run;

    const int mode = run.mode();
    if (mode < 0 || mode >= kModeCount) return;
    const int slot = progressSlot(mode, engine_->sceneIndex());
    // The win has already gone into the best time (hud/LevelResult.h, level/BestRuns.h); the
    // best run is the run of that time, the first of any runs that tie with it.
    const Run* kept = keptRuns_.find(slot);
    const bool ofBestTime = run.result.levelMs == bestRun(settings_, slot).timeMs &&
                            (kept == nullptr || kept->result.levelMs > run.result.levelMs);
    if (!ofBestTime) return;
    std::string error;
    if (!keptRuns_.keep(slot, std::move(run), error)) {
        engineLog().warn("the best run could not be saved: " + error);
        engine_->notice().raise(kUnsavedNotice);
    }
}

// The ghost of the best run goes where the best run's crocodile went at the same moment of
// the level, when the player wants it shown.
void Game::followGhost() {
    GameObject* ghost = engine_->scene().resolve("Ghost");
    if (ghost == nullptr) return;
    const bool shown = !ghostTrack_.empty() && ghostShown(settings_);
    if (ghost->activeSelf() != shown) ghost->setActive(shown);
    if (!shown) return;
    const float seconds = static_cast<float>(recorder_->runSeconds());
    const TrackPoint at = trackAt(ghostTrack_, seconds);
    const TrackPoint soon = trackAt(ghostTrack_, seconds + kTrackStepSeconds);
    ghost->setPosition(at.position);
    ghost->setEulerAngles(Vec3(0.0f, at.headingDeg, 0.0f));
    if (Animation* animation = ghost->getComponent<Animation>()) {
        const bool moving = glm::length(soon.position - at.position) > 0.1f * kTrackStepSeconds;
        animation->play(moving ? "Walk" : "StandIdle");
    }
}

void Game::takeWatchRequest() {
    for (GameObject* object : engine_->scene().findAllWithTag(kWatchReplayTag)) {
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
