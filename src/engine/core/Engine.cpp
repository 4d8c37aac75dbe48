/*
 * Runs the game frame by frame and owns the current scene, physics, UI and clock. runFrame
 * advances time, dispatches input, starts pending objects, takes fixed physics steps, then runs
 * updates, due sequences and late updates. endOfFrame removes destroyed objects, commits settings
 * and only then carries out a requested scene change. Both immediate loaders build the new scene
 * first and pass it to installScene, which swaps it in.
 */
#include "core/Engine.h"

#include <utility>

#include "core/JsonFile.h"
#include "core/Log.h"
#include "core/SceneLoader.h"
#include "core/StepFailure.h"
#include "physics/Physics.h"
#include "ui/Notice.h"
#include "ui/Ui.h"

namespace rb {
namespace {

// A long hitch (a window drag, a breakpoint) must not run hundreds of physics steps at once.
constexpr int kMaxPhysicsStepsPerFrame = 8;

}  // namespace

Engine::Engine(const ComponentRegistry& registry, Assets& assets, GameConfig config,
               EngineServices services)
    : registry_(registry),
      assets_(assets),
      config_(std::move(config)),
      services_(services),
      physics_(std::make_unique<Physics>()),
      ui_(std::make_unique<Ui>()),
      notice_(std::make_unique<Notice>()) {
    const std::filesystem::path list = assets_.root() / "scenes" / "scenes.json";
    const nlohmann::json data = readJsonFile(list);
    if (!data.contains("scenes") || !data["scenes"].is_array()) {
        throw std::runtime_error(list.string() + ": expected {\"scenes\": [...]}");
    }
    // A name's position in this list is the scene index used by the load functions.
    for (const auto& name : data["scenes"]) sceneFiles_.push_back(name.get<std::string>());
}

Engine::~Engine() = default;

Scene& Engine::scene() const {
    if (!scene_) failStep("no scene is loaded");
    return *scene_;
}

void Engine::loadScene(int index) {
    if (!hasScene(index)) {
        engineLog().warn("cannot load scene " + std::to_string(index) +
                         ": the game has scenes 0 to " + std::to_string(sceneCount() - 1) +
                         "; staying in scene " + std::to_string(sceneIndex()));
        return;
    }
    // Only the request is recorded, because runFrame holds a reference to the current scene until
    // the frame ends. A later request in the same frame replaces this one.
    requestedScene_ = index;
}

void Engine::loadSceneNow(int index) {
    if (!hasScene(index)) throw SceneError("there is no scene " + std::to_string(index));
    // The new scene is fully loaded before installScene is entered, so a load that throws leaves
    // the current one in place.
    installScene(loadSceneFile(*this, index, assets_.root() / "scenes" / sceneFiles_[index]));
}

void Engine::loadSceneFileNow(const std::string& file, int index) {
    installScene(loadSceneFile(*this, index, file));
}

void Engine::installScene(std::unique_ptr<Scene> scene) {
    requestedScene_ = -1;
    physicsAccumulator_ = 0.0;
    // Kept objects must move across while the old scene still exists, so this comes before the
    // reset.
    if (scene_) scene_->handOverKept(*scene);
    scene_.reset();  // the old scene's objects and sequences end before the new ones start
    scene_ = std::move(scene);
    ui_->sceneChanged();  // fingers and keys on the old scene's controls let go with it
    // nextSeed_ serves one installation; the exchange puts the default back for the scene after
    // it.
    sceneSeed_ = std::exchange(nextSeed_, kDefaultSceneSeed);
    random_.seed(sceneSeed_);
    if (watcher_ != nullptr) watcher_->sceneInstalled();
}

void Engine::runFrame(float unscaledSeconds) {
    Scene& current = scene();
    if (watcher_ != nullptr) watcher_->frameStarting(unscaledSeconds);
    // Negative and NaN times both fail the comparison and count as zero.
    unscaledDeltaTime_ = unscaledSeconds > 0.0f ? unscaledSeconds : 0.0f;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
    notice_->advance(unscaledDeltaTime_);

    input_.beginFrame();
    ui_->dispatch(current, input_, unscaledDeltaTime_);

    current.loadAndStartPending();

    // Fixed steps of game time; none while the game is paused, so no contacts happen then.
    physicsAccumulator_ += deltaTime_;
    int steps = 0;
    const float frameDelta = deltaTime_;
    // The 0.999 lets a step run when rounding leaves the sum a hair short. With a fixed step of
    // 0.02, a frame of 0.05 runs two steps and carries 0.01 over.
    while (physicsAccumulator_ >= fixedDeltaTime_ * 0.999 && steps < kMaxPhysicsStepsPerFrame) {
        physicsAccumulator_ -= fixedDeltaTime_;
        ++steps;
        inFixedStep_ = true;
        // Code run inside the step sees the fixed step as its delta time; the frame's own value is
        // restored afterwards.
        deltaTime_ = fixedDeltaTime_;
        current.runFixedUpdates();
        physics_->step(current, fixedDeltaTime_);
        inFixedStep_ = false;
        deltaTime_ = frameDelta;
    }
    // After eight steps the remaining backlog is dropped, so physics falls behind time_ instead of
    // burdening the next frames too.
    if (steps == kMaxPhysicsStepsPerFrame) physicsAccumulator_ = 0.0;
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;

    current.runUpdates();
    // Due times are in game time, so waiting sequences stand still while timeScale_ is 0.
    current.runDueSequences(time_);
    current.runLateUpdates();
    endOfFrame();
}

void Engine::endOfFrame() {
    scene_->removeDestroyed();
    if (services_.settings != nullptr) {
        services_.settings->commitIfChanged();
        // Said once (the notice keeps to that); the game plays on and saving is tried again.
        if (!services_.settings->saveError().empty()) notice_->raise(kUnsavedNotice);
    }
    if (requestedScene_ >= 0) {
        const int index = requestedScene_;
        try {
            loadSceneNow(index);
        } catch (const std::exception& e) {
            // A failed load may never reach installScene, which normally clears the request; left
            // set, it would be tried again every frame.
            requestedScene_ = -1;
            engineLog().warn(std::string("cannot load scene ") + std::to_string(index) + ": " +
                             e.what() + "; staying in the current scene");
        }
    }
}

GameObject& Engine::needObject(std::string_view name) const {
    GameObject* object = scene().find(name);
    if (object == nullptr) failStep("no active object named \"" + std::string(name) + "\"");
    return *object;
}

GameObject& Engine::instantiate(const TemplateRef& templ, const Vec3& position,
                                const Quat& rotation) {
    if (templ.name.empty()) failStep("a template reference is not set");
    const nlohmann::json& data = assets_.templateData(templ.name);
    try {
        GameObject& root =
            buildTemplateCopy(scene(), data, assets_.templateFile(templ.name).string());
        root.setPosition(position);
        root.setRotation(rotation);
        return root;
    } catch (const SceneError& e) {
        // A template that cannot be built becomes a StepFailed, the same failure as a missing
        // object.
        failStep(e.what());
    }
}

void Engine::destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds <= 0.0) {
        scene().destroy(object);
        return;
    }
    GameObject* target = &object;
    Scene* owner = &scene();
    // The delay runs as a sequence owned by the object: 2 seconds asked for at time 10 fall due at
    // 12. The scene is captured now, so the call goes to the one the object was in.
    scene().sequences().start(target, "destroy", time_ + delaySeconds,
                              [owner, target] { owner->destroy(*target); });
}

void Engine::startSequence(const void* owner, std::string_view kind, double waitSeconds,
                           std::function<void()> steps) {
    scene().sequences().start(owner, kind, time_ + waitSeconds, std::move(steps));
}

bool Engine::isSequenceWaiting(const void* owner, std::string_view kind) const {
    return scene().sequences().isWaiting(owner, kind);
}

void Engine::reportFailure(const std::string& place, const std::string& reason) {
    const std::string line = place + ": " + reason;
    // insert reports whether the line is new, so a repeat is silent, but another reason at the
    // same place is logged.
    if (reportedFailures_.insert(line).second) engineLog().warn("step failed in " + line);
}

}  // namespace rb
