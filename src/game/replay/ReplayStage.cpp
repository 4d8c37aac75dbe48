#include "replay/ReplayStage.h"

#include "base/Log.h"
#include "scene/Scene.h"
#include "ui/Panel.h"

namespace rb {

ReplayStage::ReplayStage(const ComponentRegistry& registry, const std::filesystem::path& assetRoot,
                         GameConfig config, Run run, bool checked)
    : assets_(assetRoot),
      engine_(std::make_unique<Engine>(registry, assets_, std::move(config),
                                       EngineServices{&store_, &ads_, &links_})),
      flags_(gameFlagValues()) {
    Swap swap(*this);
    player_ = std::make_unique<RunPlayer>(*engine_, std::move(run), checked);
    // The banner saying this is a replay: outside the run, so showing it changes no hash.
    if (GameObject* banner = engine_->scene().resolve("ReplayBanner")) {
        if (Panel* panel = banner->getComponent<Panel>()) panel->alpha = 1.0f;
    }
}

ReplayStage::~ReplayStage() {
    // The stage's scene ends with its own flags in place, as it lived.
    Swap swap(*this);
    player_.reset();
    engine_.reset();
}

ReplayStage::Swap::Swap(ReplayStage& s) : stage(s), outside(gameFlagValues()) {
    setGameFlagValues(stage.flags_);
    engineLog().setHushed(true);
}

ReplayStage::Swap::~Swap() {
    engineLog().setHushed(false);
    stage.flags_ = gameFlagValues();
    setGameFlagValues(outside);
}

bool ReplayStage::step() {
    Swap swap(*this);
    return player_->step();
}

}  // namespace rb
