// The frame hub: the World every component reads, plus the frame loop and scene changes. It
// makes and owns the engine's systems (physics, the interface, the notice, the player's input),
// which is why it sits above them all.
//
// One frame, in the order the game relies on:
//   0. the frame watcher, if one is set, sees the step and the input waiting (a run's recorder);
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

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene/World.h"
#include "ui/Input.h"

namespace rb {

// Shown over the game when the settings store cannot write (full disk, read-only folder).
inline constexpr const char* kUnsavedNotice = "progress can't be saved on this computer";

// Sees every frame just before it runs, with the input it is about to take in, and every scene
// as it is installed: the game records its runs through one (replay/RunRecorder.h).
class FrameWatcher {
public:
    virtual ~FrameWatcher() = default;
    virtual void sceneInstalled() = 0;
    virtual void frameStarting(float unscaledSeconds) = 0;
};

class Engine : public World {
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

    // The frame loop. `unscaledSeconds` is the real time since the previous frame.
    void runFrame(float unscaledSeconds);

    // Every scene starts the random source afresh from a seed, so that each attempt at a level
    // meets its prey as the last one did, and a recorded run replays the same draws. The seed is
    // kDefaultSceneSeed unless the next scene is given another.
    static constexpr std::uint32_t kDefaultSceneSeed = 5489u;
    void seedNextScene(std::uint32_t seed) { nextSeed_ = seed; }
    std::uint32_t sceneSeed() const { return sceneSeed_; }
    // Puts the clock where a recorded run's began, before its scene is loaded.
    void setTime(double seconds) { time_ = seconds; }

    // At most one; null to stop watching.
    void setFrameWatcher(FrameWatcher* watcher) { watcher_ = watcher; }
    FrameWatcher* frameWatcher() const { return watcher_; }
    // What the notice says when the settings cannot be saved: kUnsavedNotice, or the host's
    // own words for where they are kept (the browser's).
    void setUnsavedNotice(std::string text) { unsavedNotice_ = std::move(text); }

private:
    void installScene(std::unique_ptr<Scene> scene);
    void endOfFrame();

    std::vector<std::string> sceneFiles_;
    int requestedScene_ = -1;
    // What the World hands to components as physics(), ui(), notice() and input().
    std::unique_ptr<Physics> physicsSystem_;
    std::unique_ptr<Ui> uiSystem_;
    std::unique_ptr<Notice> noticeSystem_;
    Input inputState_;
    double physicsAccumulator_ = 0.0;
    std::uint32_t nextSeed_ = kDefaultSceneSeed;
    std::uint32_t sceneSeed_ = kDefaultSceneSeed;
    FrameWatcher* watcher_ = nullptr;
    std::string unsavedNotice_ = kUnsavedNotice;
};

}  // namespace rb
