// A small engine for tests that need nothing of the game: the engine's own component types (or
// whichever a caller registers instead) plus any a test adds, the real asset folder, settings
// kept in memory (or in a folder of the test's), and doubles for adverts and links that record
// what was asked of them. Scenes are built from JSON text, as the game's scene files are read.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/Log.h"
#include "hub/Engine.h"
#include "scene/ComponentRegistry.h"
#include "support/Doubles.h"

namespace rb::test {

// The engine's component types that engine tests place in their scenes.
void registerEngineComponents(ComponentRegistry& registry);

class EngineOnlyFixture {
public:
    using Registration = void (*)(ComponentRegistry&);

    // `assetRoot` is the shipped asset folder unless a test brings its own.
    explicit EngineOnlyFixture(std::filesystem::path settingsFile = {},
                               Registration registerTypes = registerEngineComponents,
                               const std::filesystem::path& assetRoot = Assets::defaultRoot());

    ComponentRegistry& registry() { return registry_; }

    // Builds the engine once the test has registered its own component types.
    Engine& engine();

    // Loads a scene from JSON text written to a temporary file.
    Scene& loadSceneText(const std::string& json);
    // Loads a scene of these objects, given as the JSON of each, separated by commas.
    Scene& loadObjects(const std::string& objects) {
        return loadSceneText(R"({"objects": [)" + objects + "]}");
    }
    // An active object of the scene by name; the test fails at once without one.
    GameObject& object(const char* name);

    void frames(int count, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < count; ++i) engine().runFrame(dt);
    }

    static std::filesystem::path tempDirectory();
    static void writeFile(const std::filesystem::path& file, const std::string& text);

    RecordingAds ads;
    RecordingLinks links;

private:
    ComponentRegistry registry_;
    Assets assets_;
    SettingsStore settings_;
    std::unique_ptr<Engine> engine_;
    int files_ = 0;
};

// A fresh empty folder under the system's temporary folder.
std::filesystem::path makeTempDirectory(const std::string& prefix);

}  // namespace rb::test
