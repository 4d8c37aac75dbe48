#include "hub/Engine.h"

#include <utility>

#include "base/Assert.h"
#include "base/JsonFile.h"
#include "base/Log.h"
#include "base/StepFailure.h"
#include "physics/Physics.h"
#include "scene/GameObject.h"
#include "scene/SceneLoader.h"
#include "ui/Notice.h"
#include "ui/Ui.h"

namespace rb {
namespace {

// A long hitch (a window drag, a breakpoint) must not run hundreds of physics steps at once.
constexpr int kMaxPhysicsStepsPerFrame = 8;

}  // namespace

// Every World is the hub (only Engine makes one), so a component's world is its engine. This
// lives here, where the hub is known, so the scene model below it needs no include of the hub.
Engine& Component::engine() const { return static_cast<Engine&>(gameObject().scene().world()); }

Engine::Engine(const ComponentRegistry& registry, Assets& assets, GameConfig config,
               EngineServices services)
    : World(registry, assets, std::move(config), services),
      physicsSystem_(std::make_unique<Physics>()),
      uiSystem_(std::make_unique<Ui>()),
      noticeSystem_(std::make_unique<Notice>()) {
    attachSystems(inputState_, *physicsSystem_, *uiSystem_, *noticeSystem_);
    const std::filesystem::path list = assets.root() / "scenes" / "scenes.json";
    const nlohmann::json data = readJsonFile(list);
    if (!data.contains("scenes") || !data["scenes"].is_array()) {
        throw std::runtime_error(list.string() + ": expected {\"scenes\": [...]}");
    }
    for (const auto& name : data["scenes"]) sceneFiles_.push_back(name.get<std::string>());
}

Engine::~Engine() = default;

void Engine::loadScene(int index) {
    if (!hasScene(index)) {
        engineLog().warn("cannot load scene " + std::to_string(index) +
                         ": the game has scenes 0 to " + std::to_string(sceneCount() - 1) +
                         "; staying in scene " + std::to_string(sceneIndex()));
        return;
    }
    requestedScene_ = index;
}

void Engine::loadSceneNow(int index) {
    if (!hasScene(index)) throw SceneError("there is no scene " + std::to_string(index));
    installScene(loadSceneFile(*this, index, assets().root() / "scenes" / sceneFiles_[index]));
}

void Engine::loadSceneFileNow(const std::string& file, int index) {
    installScene(loadSceneFile(*this, index, file));
}

void Engine::installScene(std::unique_ptr<Scene> scene) {
    requestedScene_ = -1;
    physicsAccumulator_ = 0.0;
    if (scene_) scene_->handOverKept(*scene);
    scene_.reset();  // the old scene's objects and sequences end before the new ones start
    scene_ = std::move(scene);
    uiSystem_->sceneChanged();  // fingers and keys on the old scene's controls let go with it
    sceneSeed_ = std::exchange(nextSeed_, kDefaultSceneSeed);
    random_.seed(sceneSeed_);
    if (watcher_ != nullptr) watcher_->sceneInstalled();
}

void Engine::runFrame(float unscaledSeconds) {
    Scene& current = scene();
    if (watcher_ != nullptr) watcher_->frameStarting(unscaledSeconds);
    unscaledDeltaTime_ = unscaledSeconds > 0.0f ? unscaledSeconds : 0.0f;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
    noticeSystem_->advance(unscaledDeltaTime_);

    inputState_.beginFrame();
    uiSystem_->dispatch(current, inputState_, unscaledDeltaTime_);

    current.loadAndStartPending();

    // Fixed steps of game time; none while the game is paused, so no contacts happen then.
    physicsAccumulator_ += deltaTime_;
    int steps = 0;
    const float frameDelta = deltaTime_;
    while (physicsAccumulator_ >= fixedDeltaTime_ * 0.999 && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= fixedDeltaTime_;
        ++steps;
        inFixedStep_ = true;
        deltaTime_ = fixedDeltaTime_;
        current.runFixedUpdates();
        physicsSystem_->step(current, fixedDeltaTime_);
        inFixedStep_ = false;
        deltaTime_ = frameDelta;
    }
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0.0;
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;

    current.runUpdates();
    current.runDueSequences(time_);
    current.runLateUpdates();
    endOfFrame();
}

void Engine::endOfFrame() {
    scene_->removeDestroyed();
    if (services_.settings != nullptr) {
        services_.settings->commitIfChanged();
        // Said once (the notice keeps to that); the game plays on and saving is tried again.
        if (!services_.settings->saveError().empty()) noticeSystem_->raise(unsavedNotice_);
    }
    if (requestedScene_ >= 0) {
        RB_ASSERT(hasScene(requestedScene_), "a change to a scene the game does not have");
        const int index = requestedScene_;
        try {
            loadSceneNow(index);
        } catch (const std::exception& e) {
            requestedScene_ = -1;
            engineLog().warn(std::string("cannot load scene ") + std::to_string(index) + ": " +
                             e.what() + "; staying in the current scene");
        }
    }
}

}  // namespace rb
