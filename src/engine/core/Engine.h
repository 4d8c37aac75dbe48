// The engine: the loaded scene, the frame loop, game time and the services the game's
// components reach through it (settings store, input, random source, adverts, links, assets).
//
// One frame, in the order the game relies on:
//   1. input and interface events (buttons, joystick);
//   2. loading and starting of components that have not started yet, so a new scene's
//      starters run before anything of that scene reads what they set;
//   3. zero or more fixed physics steps, each delivering its contacts;
//   4. per-frame updates;
//   5. delayed sequences that are due, in the order they were started;
//   6. after-update steps (the cameras);
//   7. end of frame: deferred destruction, the settings written to disk, a deferred scene
//      change.
// The host renders after runFrame returns.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "core/ComponentRegistry.h"
#include "core/Input.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "services/Ads.h"
#include "services/GameConfig.h"
#include "services/Links.h"
#include "services/SettingsStore.h"

namespace rb {

class Notice;

// Sees every frame just before it runs, with the input it is about to take in, and every scene
// as it is installed: the game records its runs through one (replay/RunRecorder.h).
class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    virtual void sceneInstalled() = 0;
    virtual void frameStarting(float unscaledSeconds) = 0;
};

// Shown over the game when the settings store cannot write (full disk, read-only folder).
inline constexpr const char* kUnsavedNotice = "progress can't be saved on this computer";
class Physics;
class Ui;

struct EngineServices {
    SettingsStore* settings = nullptr;
    AdService* ads = nullptr;
    LinkService* links = nullptr;
};

class Engine {
public:
    Engine(const ComponentRegistry& registry, Assets& assets, GameConfig config,
           EngineServices services);
    ~Engine();

    // Scenes, by their place in the configuration's scene list; the program starts with 0.
    int sceneCount() const { return static_cast<int>(sceneFiles_.size()); }
    bool hasScene(int index) const { return index >= 0 && index < sceneCount(); }
    // Asks for a scene change at the end of this frame. An index with no scene logs a clear
    // error and keeps the current scene.
    void loadScene(int index);
    // Loads now, outside a frame (start-up, tools, the runner). Throws SceneError.
    void loadSceneNow(int index);
    void loadSceneFileNow(const std::string& file, int index = -1);
    Scene& scene() const;
    bool hasLoadedScene() const { return scene_ != nullptr; }
    int sceneIndex() const { return scene_ ? scene_->index() : -1; }

    // Every scene starts the random source afresh from a seed, so that each attempt at a level
    // meets its prey as the last one did, and a recorded run replays the same draws. The seed is
    // kDefaultSceneSeed unless the next scene is given another.
    static constexpr std::uint32_t kDefaultSceneSeed = 5489u;
    void seedNextScene(std::uint32_t seed) { nextSeed_ = seed; }
    std::uint32_t sceneSeed() const { return sceneSeed_; }

    // The frame loop. `unscaledSeconds` is the real time since the previous frame.
    void runFrame(float unscaledSeconds);
    std::uint64_t frameCount() const { return frameCount_; }

    // Game time: frame time x time scale, counted from the start of the program.
    double time() const { return time_; }
    // Puts the clock where a recorded run's began, before its scene is loaded.
    void setTime(double seconds) { time_ = seconds; }
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    // True while a physics step is running, where deltaTime() is the step's length.
    bool inFixedStep() const { return inFixedStep_; }

    // Objects.
    GameObject* find(std::string_view name) const { return scene().find(name); }
    GameObject& needObject(std::string_view name) const;  // fails the step when absent
    GameObject* findWithTag(std::string_view tag) const { return scene().findWithTag(tag); }
    // A copy of a template at a world position and rotation.
    GameObject& instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation);
    // Removes an object at the end of this frame, or after `delaySeconds` of game time.
    void destroy(GameObject& object, double delaySeconds = 0.0);

    // Delayed sequences of the current scene.
    void startSequence(const void* owner, std::string_view kind, double waitSeconds,
                       std::function<void()> steps);
    bool isSequenceWaiting(const void* owner, std::string_view kind) const;

    // Services.
    const ComponentRegistry& registry() const { return registry_; }
    Assets& assets() const { return assets_; }
    const GameConfig& config() const { return config_; }
    SettingsStore& settings() const { return *services_.settings; }
    AdService& ads() const { return *services_.ads; }
    LinkService& links() const { return *services_.links; }
    Input& input() { return input_; }
    Random& random() { return random_; }
    Physics& physics() const { return *physics_; }
    Ui& ui() const { return *ui_; }
    // The line shown over every screen for a while (ui/Notice.h); hosts raise it.
    Notice& notice() const { return *notice_; }

    // At most one; null to stop watching.
    void setFrameWatcher(FrameWatcher* watcher) { watcher_ = watcher; }
    FrameWatcher* frameWatcher() const { return watcher_; }

    // The failure rule: logs a failed step once for its place.
    void reportFailure(const std::string& place, const std::string& reason);

private:
    void installScene(std::unique_ptr<Scene> scene);
    void endOfFrame();

    const ComponentRegistry& registry_;
    Assets& assets_;
    GameConfig config_;
    EngineServices services_;
    std::vector<std::string> sceneFiles_;
    std::unique_ptr<Scene> scene_;
    int requestedScene_ = -1;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Ui> ui_;
    std::unique_ptr<Notice> notice_;
    Input input_;
    Random random_;
    std::uint32_t nextSeed_ = kDefaultSceneSeed;
    std::uint32_t sceneSeed_ = kDefaultSceneSeed;
    FrameWatcher* watcher_ = nullptr;

    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 1.0f / 60.0f;
    double physicsAccumulator_ = 0.0;
    bool inFixedStep_ = false;
    std::uint64_t frameCount_ = 0;
    std::set<std::string> reportedFailures_;
};

}  // namespace rb
