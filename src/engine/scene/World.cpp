/*
 * Joins the loaded scene, the assets and game time into the calls components make. Object and
 * sequence calls go through scene(), which fails the step when nothing is loaded, and delays
 * become due times on the game clock before they reach the scene's sequences. Failures are logged
 * through one filter against repeats.
 */
#include "scene/World.h"

#include "base/Log.h"
#include "base/StepFailure.h"
#include "scene/SceneLoader.h"

namespace rb {

World::World(const ComponentRegistry& registry, Assets& assets, GameConfig config,
             EngineServices services)
    : registry_(registry), assets_(assets), config_(std::move(config)), services_(services) {}

World::~World() = default;

void World::attachSystems(Input& input, Physics& physics, Ui& ui, Notice& notice) {
    // Must come before the system accessors are used: they dereference these pointers, which are
    // null until now.
    input_ = &input;
    physics_ = &physics;
    ui_ = &ui;
    notice_ = &notice;
}

Scene& World::scene() const {
    if (!scene_) failStep("no scene is loaded");
    return *scene_;
}

GameObject& World::needObject(std::string_view name) const {
    GameObject* object = scene().find(name);
    if (object == nullptr) failStep("no active object named \"" + std::string(name) + "\"");
    return *object;
}

GameObject& World::instantiate(const TemplateRef& templ, const Vec3& position,
                               const Quat& rotation) {
    if (templ.name.empty()) failStep("a template reference is not set");
    const nlohmann::json& data = assets_.templateData(templ.name);
    // A template that cannot be built becomes a failed step with the loader's message, so callers
    // meet one kind of failure.
    try {
        GameObject& root =
            buildTemplateCopy(scene(), data, assets_.templateFile(templ.name).string());
        root.setPosition(position);
        root.setRotation(rotation);
        return root;
    } catch (const SceneError& e) {
        failStep(e.what());
    }
}

void World::destroy(GameObject& object, double delaySeconds) {
    if (delaySeconds <= 0.0) {
        scene().destroy(object);
        return;
    }
    GameObject* target = &object;
    // The steps keep the scene that was current at the call. With time_ at 10 and a delay of 2.5,
    // they fall due at 12.5.
    Scene* owner = &scene();
    scene().sequences().start(target, "destroy", time_ + delaySeconds,
                              [owner, target] { owner->destroy(*target); });
}

void World::startSequence(const void* owner, std::string_view kind, double waitSeconds,
                          std::function<void()> steps) {
    scene().sequences().start(owner, kind, time_ + waitSeconds, std::move(steps));
}

bool World::isSequenceWaiting(const void* owner, std::string_view kind) const {
    return scene().sequences().isWaiting(owner, kind);
}

void World::reportFailure(const std::string& place, const std::string& reason) {
    const std::string line = place + ": " + reason;
    // Place and reason form the key together, so a new reason at the same place is still logged
    // once.
    if (reportedFailures_.insert(line).second) engineLog().warn("step failed in " + line);
}

}  // namespace rb
