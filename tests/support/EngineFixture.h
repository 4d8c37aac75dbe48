// A small engine for tests: the game's component types and content plus any a test adds, the real
// asset folder, settings kept in memory (or in a folder of the test's), and doubles for adverts and
// links that record what the game asked for.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "riverbite/GameComponents.h"
#include "support/Doubles.h"

namespace rb::test {

class EngineFixture {
public:
    explicit EngineFixture(std::filesystem::path settingsFile = {})
        : assets_(Assets::defaultRoot()), settings_(std::move(settingsFile)) {
        content::install();
        registerComponents(registry_);
        engineLog().setEcho(false, false);
        engineLog().takeGameLines();
        engineLog().takeWarnings();
    }

    ComponentRegistry& registry() { return registry_; }

    // Builds the engine once the test has registered its own component types.
    Engine& engine() {
        if (!engine_) {
            engine_ = std::make_unique<Engine>(registry_, assets_,
                                               GameConfig{"0123456789abcdef0123456789abcdef", {}},
                                               EngineServices{&settings_, &ads, &links});
        }
        return *engine_;
    }

    // Loads a scene from JSON text written to a temporary file.
    Scene& loadSceneText(const std::string& json) {
        const std::filesystem::path file =
            tempDirectory() / ("scene" + std::to_string(files_++) + ".json");
        writeFile(file, json);
        engine().loadSceneFileNow(file.string());
        return engine().scene();
    }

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
