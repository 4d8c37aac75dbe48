// The whole game put together: component types, assets, configuration, the player's settings,
// the advertising and link services, the engine that runs the scenes, and the runs: every
// scene's run is recorded, the best run of each mode and level is kept and raced by its ghost,
// and a won level can be watched again (docs/replays.md). Hosts (the desktop window, the
// browser page, the headless runner) each make one and drive its frames through runFrame().
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "hub/Engine.h"
#include "replay/KeptRuns.h"
#include "replay/ReplayStage.h"
#include "replay/Run.h"
#include "replay/RunRecorder.h"
#include "replay/RunTrack.h"
#include "scene/ComponentRegistry.h"
#include "services/Ads.h"
#include "services/CheckedAds.h"
#include "services/Links.h"
#include "services/LoggedAds.h"
#include "services/SettingsStore.h"
#include "services/SystemLinks.h"

namespace rb {

struct GameSetup {
    std::filesystem::path assets = Assets::defaultRoot();
    // Where the settings file and the best runs live; empty keeps them in memory only.
    std::filesystem::path dataDirectory = SettingsStore::defaultDataDirectory();
    // Replacements for the shipped services (tests record what the game asked for).
    AdService* ads = nullptr;
    LinkService* links = nullptr;
    // How this platform opens an address the shipped links allow: the host's desktop or
    // browser opener (src/hosts). Without one an allowed address is only noted in the log.
    LinkService* platformLinks = nullptr;
};

class Game {
public:
    // Throws std::runtime_error when the assets or configuration cannot be read.
    explicit Game(GameSetup setup = {});
    ~Game();

    Engine& engine() { return *engine_; }
    SettingsStore& settings() { return settings_; }
    // The game's sounds and the events that sound them, for the host's SoundSystem.
    const SoundBank& sounds() const;
    // What the player lets be heard (the Settings panel's music and effects), for the host to
    // hand its SoundSystem before each follow.
    SoundMix soundMix() const;

    // Loads the menu, as the program does at start.
    void start();

    // One frame as the player sees it: the engine's frame, and around it what the game does
    // with its runs (the ghost, the best run, a replay being watched). While a replay is
    // watched the player's input only ends it: a touch, a key or a button.
    void runFrame(float unscaledSeconds);
    // What the host draws and sounds this frame: the replay while one is watched.
    Scene& shownScene();

    // Watching a run: the run played back in a world of its own, at the pace it was played,
    // with the level's cameras. False, with `error` saying why, when this game cannot play it.
    // `holdAtEnd` keeps its last frame on screen until the player's next touch or key (a run
    // opened from a file); otherwise the game's own scene comes back as soon as it ends.
    bool watch(Run run, std::string& error, bool holdAtEnd = false);
    bool watching() const { return stage_ != nullptr; }
    void stopWatching();
    const ReplayStage* watched() const { return stage_.get(); }

    RunRecorder& recorder() { return *recorder_; }
    KeptRuns& keptRuns() { return keptRuns_; }
    // The run of the level just won, as Watch replay plays it; null before a win.
    const Run* lastWin() const { return lastWin_ ? &*lastWin_ : nullptr; }

    const ComponentRegistry& registry() const { return registry_; }
    const std::filesystem::path& assetRoot() const { return assets_.root(); }
    const GameConfig& config() const { return config_; }

private:
    void watchFrame(float unscaledSeconds);
    void afterFrame();
    void sceneChanged();
    void keepTheWin();
    void followGhost();
    void takeWatchRequest();

    ComponentRegistry registry_;
    Assets assets_;
    GameConfig config_;
    SettingsStore settings_;
    LoggedAds shippedAds_;
    std::unique_ptr<CheckedAds> ads_;
    std::unique_ptr<SystemLinks> shippedLinks_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RunRecorder> recorder_;
    KeptRuns keptRuns_;

    std::uint64_t scenesSeen_ = 0;  // scenes installed when the game last looked
    std::optional<Run> lastWin_;
    std::vector<TrackPoint> ghostTrack_;  // the best run's way, as it was when the level began

    std::unique_ptr<ReplayStage> stage_;
    double watchedSeconds_ = 0.0;
    bool holdAtEnd_ = false;
};

}  // namespace rb
