#include "riverbite/Game.h"

#include "content/Content.h"
#include "content/Sounds.h"
#include "frontend/OutboundLinks.h"
#include "replay/GameRuns.h"
#include "riverbite/GameComponents.h"
#include "rules/LevelCatalogue.h"
#include "settings/BestRuns.h"
#include "settings/PlayerSettings.h"
#include "ui/Notice.h"

namespace rb {
namespace {

std::filesystem::path settingsFile(const std::filesystem::path& dataDirectory) {
    return dataDirectory.empty() ? std::filesystem::path() : dataDirectory / "settings.json";
}

}  // namespace

Game::Game(const GameSetup& setup)
    : assets_(setup.assets),
      config_(GameConfig::load(setup.assets / "config.json")),
      settings_(settingsFile(setup.dataDirectory)) {
    const std::filesystem::path dataDirectory = setup.dataDirectory;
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
        routeStoreLinks(*shippedLinks_, config_);
        // A button whose page cannot open says so rather than doing nothing.
        shippedLinks_->onNotOpened([this] { engine_->notice().say(kPageNotAvailableNotice); });
        links = shippedLinks_.get();
    }
    engine_ = std::make_unique<Engine>(registry_, assets_, config_,
                                       EngineServices{&settings_, ads_.get(), links});
    runs_ = std::make_unique<GameRuns>(*engine_, registry_, assets_.root(), config_, dataDirectory);
}

// The runs go first: a replay's world and the recorder watching the engine end before it.
Game::~Game() { runs_.reset(); }

const SoundBank& Game::sounds() const { return content::gameSounds(); }

SoundMix Game::soundMix() const { return rb::soundMix(settings_); }

void Game::start() { engine_->loadSceneNow(0); }

void Game::runFrame(float unscaledSeconds) {
    runs_->beforeFrame(unscaledSeconds);
    engine_->runFrame(unscaledSeconds);
    runs_->afterFrame();
}

Scene& Game::shownScene() {
    Scene* replay = runs_->shownScene();
    return replay != nullptr ? *replay : engine_->scene();
}

}  // namespace rb
