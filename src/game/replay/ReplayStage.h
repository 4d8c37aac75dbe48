// A world of its own to play a run back in: an engine over the game's component types with its
// own copy of the asset catalogue (a run's level puts its skin on the shared crocodile material),
// a settings store in memory that the run's starting store is copied into, and outside services
// that do nothing, so a replay never writes progress or settings, shows no advert and opens no
// page. The game flags are process-wide, so the stage keeps its own and swaps them in around
// every frame it plays: the game's own level, waiting under the replay, is left as it was.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hub/Engine.h"
#include "replay/RunPlayer.h"
#include "riverbite/GameFlags.h"
#include "scene/Assets.h"
#include "scene/ComponentRegistry.h"
#include "services/Ads.h"
#include "services/GameConfig.h"
#include "services/Links.h"
#include "services/SettingsStore.h"

namespace rb {

class ReplayStage {
public:
    // Starts playing `run` back from its first frame. Throws RunError when this game cannot
    // play it. `checked`: whether its checkpoints are compared (RunPlayer.h).
    ReplayStage(const ComponentRegistry& registry, const std::filesystem::path& assetRoot,
                GameConfig config, Run run, bool checked = true);
    ~ReplayStage();
    ReplayStage(const ReplayStage&) = delete;
    ReplayStage& operator=(const ReplayStage&) = delete;

    // Plays the next frame; false once the run is over or has gone astray.
    bool step();
    const RunPlayer& player() const { return *player_; }
    Engine& engine() { return *engine_; }

    // Something to run while the stage's flags are in place (a hash, a look at its scene).
    template <class F>
    auto withItsFlags(F&& f) {
        Swap swap(*this);
        return f();
    }

private:
    struct Swap {
        explicit Swap(ReplayStage& stage);
        ~Swap();
        ReplayStage& stage;
        std::vector<GameFlagValue> outside;
    };

    class NoAds : public AdService {
    public:
        void preloadInterstitial(const std::string&, const std::string&,
                                 const std::string&) override {}
        void forceGdprApplicable() override {}
        void grantConsentThroughPartner() override {}
    };
    class NoLinks : public LinkService {
    public:
        void open(const std::string&) override {}
    };

    Assets assets_;
    SettingsStore store_{std::filesystem::path()};
    NoAds ads_;
    NoLinks links_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<RunPlayer> player_;
    std::vector<GameFlagValue> flags_;
};

}  // namespace rb
