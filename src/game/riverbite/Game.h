// The whole game put together: component types, assets, configuration, the player's settings,
// the advertising and link services, the engine that runs the scenes, and what the game does
// with its runs around each frame (replay/GameRuns.h: every run recorded, the best run kept and
// raced by its ghost, a won level watched again). Hosts (the desktop window, the browser page,
// the headless runner) each make one and drive its frames through runFrame().
#pragma once

#include <filesystem>
#include <memory>

#include "audio/SoundBank.h"
#include "audio/SoundSystem.h"
#include "hub/Engine.h"
#include "scene/ComponentRegistry.h"
#include "services/Ads.h"
#include "services/CheckedAds.h"
#include "services/Links.h"
#include "services/LoggedAds.h"
#include "services/SettingsStore.h"
#include "services/SystemLinks.h"

namespace rb {

class GameRuns;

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
    explicit Game(const GameSetup& setup = {});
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

    // One frame as the player sees it: the engine's frame, with what the game does with its
    // runs before and after it.
    void runFrame(float unscaledSeconds);
    // What the host draws and sounds this frame: a replay's scene while one is watched.
    Scene& shownScene();
    GameRuns& runs() { return *runs_; }

    const ComponentRegistry& registry() const { return registry_; }
    const std::filesystem::path& assetRoot() const { return assets_.root(); }
    const GameConfig& config() const { return config_; }

private:
    ComponentRegistry registry_;
    Assets assets_;
    GameConfig config_;
    SettingsStore settings_;
    LoggedAds shippedAds_;
    std::unique_ptr<CheckedAds> ads_;
    std::unique_ptr<SystemLinks> shippedLinks_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameRuns> runs_;
};

}  // namespace rb
