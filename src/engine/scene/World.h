// What a component reads while the game runs: the loaded scene, game time, the random source,
// the assets and component types, the configuration and the outside services, the player's
// input, and the engine's systems (physics, the interface, the on-screen notice).
//
// The frame hub (hub/Engine.h) is the one World there is: it owns the systems, runs the frames
// and changes scenes, and it is the only class that makes a World. The scene model and the
// engine's own rooms below the hub read the World through Component::world() and Scene::world(),
// so none of them needs the hub above them; the game's components reach the same things, and
// scene changes too, through Component::engine().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "base/Math.h"
#include "base/Random.h"
#include "scene/Assets.h"
#include "scene/ComponentRegistry.h"
#include "scene/Scene.h"
#include "services/Ads.h"
#include "services/GameConfig.h"
#include "services/Links.h"
#include "services/SettingsStore.h"

namespace rb {

class Input;
class Notice;
class Physics;
class Ui;

struct EngineServices {
    SettingsStore* settings = nullptr;
    AdService* ads = nullptr;
    LinkService* links = nullptr;
};

class World {
public:
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Scene& scene() const;
    bool hasLoadedScene() const { return scene_ != nullptr; }
    int sceneIndex() const { return scene_ ? scene_->index() : -1; }
    std::uint64_t frameCount() const { return frameCount_; }

    // Game time: frame time x time scale, counted from the start of the program.
    double time() const { return time_; }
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
    Random& random() { return random_; }

    // The engine's systems, made and owned by the hub.
    Input& input() const { return *input_; }
    Physics& physics() const { return *physics_; }
    Ui& ui() const { return *ui_; }
    // The line shown over every screen for a while (ui/Notice.h); hosts raise it.
    Notice& notice() const { return *notice_; }

    // The failure rule: logs a failed step once for its place.
    void reportFailure(const std::string& place, const std::string& reason);

protected:
    World(const ComponentRegistry& registry, Assets& assets, GameConfig config,
          EngineServices services);
    ~World();

    // The hub hands in the systems it owns; they live as long as the hub.
    void attachSystems(Input& input, Physics& physics, Ui& ui, Notice& notice);

    // The hub's own members, the systems, end before these; the scene ends before the services
    // and assets it was made with. So a component's destructor must not reach for physics or
    // the interface.
    const ComponentRegistry& registry_;
    Assets& assets_;
    GameConfig config_;
    EngineServices services_;
    std::unique_ptr<Scene> scene_;
    Random random_;

    // Game time, which the hub's frame loop runs.
    double time_ = 0.0;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float timeScale_ = 1.0f;
    float fixedDeltaTime_ = 1.0f / 60.0f;
    bool inFixedStep_ = false;
    std::uint64_t frameCount_ = 0;

private:
    Input* input_ = nullptr;
    Physics* physics_ = nullptr;
    Ui* ui_ = nullptr;
    Notice* notice_ = nullptr;
    std::set<std::string> reportedFailures_;
};

}  // namespace rb
