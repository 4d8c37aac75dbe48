/*
 * Builds the small engine that tests run their scenes in. The constructor registers the component
 * types and empties the log; the engine itself is made by the first call that needs it, which
 * leaves a test time to add types in between. Scene text is written to a numbered file in a
 * temporary folder and read back through the engine's own file loader.
 */
#include "support/EngineOnlyFixture.h"

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>

#include "base/Log.h"
#include "physics/CharacterController.h"
#include "physics/Collider.h"
#include "physics/RigidBody.h"
#include "physics/Terrain.h"
#include "ui/Button.h"
#include "ui/Joystick.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Sprite.h"
#include "ui/UiRect.h"

namespace rb::test {

void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<Button>("Button");
    registry.add<CharacterController>("CharacterController");
    registry.add<Collider>("Collider");
    registry.add<Joystick>("Joystick");
    registry.add<Label>("Label");
    registry.add<Panel>("Panel");
    registry.add<RigidBody>("RigidBody");
    registry.add<Sprite>("Sprite");
    registry.add<Terrain>("Terrain");
    registry.add<UiRect>("UiRect");
}

EngineOnlyFixture::EngineOnlyFixture(std::filesystem::path settingsFile, Registration registerTypes,
                                     const std::filesystem::path& assetRoot)
    : assets_(assetRoot), settings_(std::move(settingsFile)) {
    registerTypes(registry_);
    engineLog().setEcho(false, false);
    // The lines taken here are dropped, so a test that checks for warnings does not see those of
    // an earlier fixture.
    engineLog().takeGameLines();
    engineLog().takeWarnings();
}

Engine& EngineOnlyFixture::engine() {
    if (!engine_) {
        // The engine is handed pointers to this fixture's members, so the fixture must stay in
        // place while it lives. engine_ is declared after them and is therefore destroyed before
        // them.
        engine_ = std::make_unique<Engine>(registry_, assets_,
                                           GameConfig{"0123456789abcdef0123456789abcdef", {}},
                                           EngineServices{&settings_, &ads, &links});
    }
    return *engine_;
}

Scene& EngineOnlyFixture::loadSceneText(const std::string& json) {
    // files_ starts at 0 in every fixture while the folder is shared, so a later fixture writes
    // over scene0.json.
    const std::filesystem::path file =
        tempDirectory() / ("scene" + std::to_string(files_++) + ".json");
    writeFile(file, json);
    engine().loadSceneFileNow(file.string());
    return engine().scene();
}

GameObject& EngineOnlyFixture::object(const char* name) {
    GameObject* found = engine().find(name);
    if (found == nullptr) throw std::runtime_error(std::string("no object named ") + name);
    return *found;
}

std::filesystem::path makeTempDirectory(const std::string& prefix) {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                (prefix + "-" + std::to_string(getpid()) + "-" +
                                 std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path EngineOnlyFixture::tempDirectory() {
    static const std::filesystem::path dir = makeTempDirectory("riverbite-test");
    return dir;
}

void EngineOnlyFixture::writeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    // One check covers the open too: a stream that failed to open stays failed through the write.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace rb::test
